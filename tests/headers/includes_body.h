// The uses of what <string> brings in, for a unit that has included one
// header alone (includes_string.cpp, includes_iostream.cpp): it includes
// nothing itself and defines INCLUDES_FUNCTION.
bool INCLUDES_FUNCTION() {
  std::FILE* f = nullptr;
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%d", 42);
  std::fprintf(stderr, "%s", "");
  const bool ok = std::strlen(buffer) == 2 && std::isdigit(static_cast<unsigned char>(buffer[0])) &&
                  isspace(' ') && std::strtol(buffer, nullptr, 10) == 42 && f == nullptr;
  if (!ok) std::abort();
  return ok && std::remove("") != 0 && std::string(buffer) == "42";
}
