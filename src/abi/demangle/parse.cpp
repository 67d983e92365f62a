// Recursive-descent reader of Itanium-mangled names. Nodes come from a
// caller-provided array and back-references from a fixed table, so a parse
// never allocates; every violation returns null, which propagates up.
#include <limits.h>
#include <string.h>

#include "abi/demangle/demangle.h"

namespace __zarn_cxx {
namespace demangle {
namespace {

// ASCII tests on the byte value: plain char is signed on some targets.
inline bool is_digit(int c) { return c >= '0' && c <= '9'; }
inline bool is_lower(int c) { return c >= 'a' && c <= 'z'; }
inline bool is_upper(int c) { return c >= 'A' && c <= 'Z'; }

// Built-in types by letter; null rows are not types.
const BuiltinRow kBuiltinLetters[26] = {
    {"signed char", 11, kPrintDefault},                  // a
    {"bool", 4, kPrintBool},                             // b
    {"char", 4, kPrintDefault},                          // c
    {"double", 6, kPrintFloat},                          // d
    {"long double", 11, kPrintFloat},                    // e
    {"float", 5, kPrintFloat},                           // f
    {"__float128", 10, kPrintFloat},                     // g
    {"unsigned char", 13, kPrintDefault},                // h
    {"int", 3, kPrintInt},                               // i
    {"unsigned int", 12, kPrintUnsigned},                // j
    {nullptr, 0, kPrintDefault},                         // k
    {"long", 4, kPrintLong},                             // l
    {"unsigned long", 13, kPrintUnsignedLong},           // m
    {"__int128", 8, kPrintDefault},                      // n
    {"unsigned __int128", 17, kPrintDefault},            // o
    {nullptr, 0, kPrintDefault},                         // p
    {nullptr, 0, kPrintDefault},                         // q
    {nullptr, 0, kPrintDefault},                         // r
    {"short", 5, kPrintDefault},                         // s
    {"unsigned short", 14, kPrintDefault},               // t
    {nullptr, 0, kPrintDefault},                         // u
    {"void", 4, kPrintVoid},                             // v
    {"wchar_t", 7, kPrintDefault},                       // w
    {"long long", 9, kPrintLongLong},                    // x
    {"unsigned long long", 18, kPrintUnsignedLongLong},  // y
    {"...", 3, kPrintDefault},                           // z
};

// Pairs the letter after 'D' with a built-in type. type() scans these rows in order and stores a
// pointer to the matching row in the node, so the table has to outlive the tree.
struct DCodeRow {
  char code;
  BuiltinRow row;
};

const DCodeRow kBuiltinD[] = {
    {'f', {"decimal32", 9, kPrintDefault}},   {'d', {"decimal64", 9, kPrintDefault}},
    {'e', {"decimal128", 10, kPrintDefault}}, {'h', {"half", 4, kPrintFloat}},
    {'u', {"char8_t", 7, kPrintDefault}},     {'s', {"char16_t", 8, kPrintDefault}},
    {'i', {"char32_t", 8, kPrintDefault}},    {'n', {"decltype(nullptr)", 17, kPrintDefault}},
};

// The text argument has to be a string literal: sizeof counts its array, so "new[]" gives 6 - 1 =
// 5. A char pointer would compile here and give the pointer's size instead.
#define TESSEL_OP(c1, c2, text, arity) \
  { {c1, c2}, text, sizeof(text) - 1, arity }
// Sorted by code (byte order) for the binary search.
const OperatorRow kOperators[] = {
    TESSEL_OP('a', 'N', "&=", 2),
    TESSEL_OP('a', 'S', "=", 2),
    TESSEL_OP('a', 'a', "&&", 2),
    TESSEL_OP('a', 'd', "&", 1),
    TESSEL_OP('a', 'n', "&", 2),
    TESSEL_OP('a', 't', "alignof ", 1),
    TESSEL_OP('a', 'z', "alignof ", 1),
    TESSEL_OP('c', 'c', "const_cast", 2),
    TESSEL_OP('c', 'l', "()", 2),
    TESSEL_OP('c', 'm', ",", 2),
    TESSEL_OP('c', 'o', "~", 1),
    TESSEL_OP('d', 'V', "/=", 2),
    TESSEL_OP('d', 'a', "delete[] ", 1),
    TESSEL_OP('d', 'c', "dynamic_cast", 2),
    TESSEL_OP('d', 'e', "*", 1),
    TESSEL_OP('d', 'l', "delete ", 1),
    TESSEL_OP('d', 's', ".*", 2),
    TESSEL_OP('d', 't', ".", 2),
    TESSEL_OP('d', 'v', "/", 2),
    TESSEL_OP('e', 'O', "^=", 2),
    TESSEL_OP('e', 'o', "^", 2),
    TESSEL_OP('e', 'q', "==", 2),
    TESSEL_OP('f', 'L', "...", 3),
    TESSEL_OP('f', 'R', "...", 3),
    TESSEL_OP('f', 'l', "...", 2),
    TESSEL_OP('f', 'r', "...", 2),
    TESSEL_OP('g', 'e', ">=", 2),
    TESSEL_OP('g', 's', "::", 1),
    TESSEL_OP('g', 't', ">", 2),
    TESSEL_OP('i', 'x', "[]", 2),
    TESSEL_OP('l', 'S', "<<=", 2),
    TESSEL_OP('l', 'e', "<=", 2),
    TESSEL_OP('l', 'i', "operator\"\" ", 1),
    TESSEL_OP('l', 's', "<<", 2),
    TESSEL_OP('l', 't', "<", 2),
    TESSEL_OP('m', 'I', "-=", 2),
    TESSEL_OP('m', 'L', "*=", 2),
    TESSEL_OP('m', 'i', "-", 2),
    TESSEL_OP('m', 'l', "*", 2),
    TESSEL_OP('m', 'm', "--", 1),
    TESSEL_OP('n', 'a', "new[]", 3),
    TESSEL_OP('n', 'e', "!=", 2),
    TESSEL_OP('n', 'g', "-", 1),
    TESSEL_OP('n', 't', "!", 1),
    TESSEL_OP('n', 'w', "new", 3),
    TESSEL_OP('o', 'R', "|=", 2),
    TESSEL_OP('o', 'o', "||", 2),
    TESSEL_OP('o', 'r', "|", 2),
    TESSEL_OP('p', 'L', "+=", 2),
    TESSEL_OP('p', 'l', "+", 2),
    TESSEL_OP('p', 'm', "->*", 2),
    TESSEL_OP('p', 'p', "++", 1),
    TESSEL_OP('p', 's', "+", 1),
    TESSEL_OP('p', 't', "->", 2),
    TESSEL_OP('q', 'u', "?", 3),
    TESSEL_OP('r', 'M', "%=", 2),
    TESSEL_OP('r', 'S', ">>=", 2),
    TESSEL_OP('r', 'c', "reinterpret_cast", 2),
    TESSEL_OP('r', 'm', "%", 2),
    TESSEL_OP('r', 's', ">>", 2),
    TESSEL_OP('s', 'P', "sizeof...", 1),
    TESSEL_OP('s', 'Z', "sizeof...", 1),
    TESSEL_OP('s', 'c', "static_cast", 2),
    TESSEL_OP('s', 't', "sizeof ", 1),
    TESSEL_OP('s', 'z', "sizeof ", 1),
    TESSEL_OP('t', 'r', "throw", 0),
    TESSEL_OP('t', 'w', "throw ", 1),
};
#undef TESSEL_OP
// The assertion checks the row count, not the order. A new row means changing 67 and also placing
// the code by byte value, where upper case sorts before lower case ("aN" before "aa"); a misplaced
// row can be missed by the search in operator_name().
static_assert(sizeof kOperators / sizeof kOperators[0] == 67, "operator table size");

// One "S" plus letter abbreviation. simple is the short spelling and full the expanded one used
// before a constructor or destructor; last_name is what such a constructor or destructor will be
// called.
struct StdAbbrev {
  char code;
  const char* simple;
  const char* full;
  const char* last_name;  // null: sets none
};

const StdAbbrev kStdAbbrevs[] = {
    {'t', "std", "std", nullptr},
    {'a', "std::allocator", "std::allocator", "allocator"},
    {'b', "std::basic_string", "std::basic_string", "basic_string"},
    {'s', "std::string", "std::basic_string<char, std::char_traits<char>, std::allocator<char> >",
     "basic_string"},
    {'i', "std::istream", "std::basic_istream<char, std::char_traits<char> >", "basic_istream"},
    {'o', "std::ostream", "std::basic_ostream<char, std::char_traits<char> >", "basic_ostream"},
    {'d', "std::iostream", "std::basic_iostream<char, std::char_traits<char> >", "basic_iostream"},
};

// Function types nest at most this deep.
enum { kMaxFunctionNesting = 2048 };

// A conversion operator's type reads template arguments tentatively and
// may read them again for the enclosing name; nested, that doubles the
// work per level. Allocations, abandoned ones included, are capped at this
// multiple of the node array, far above what any real name needs.
enum { kWorkFactor = 16 };

// One object serves one parse, since the counters and flags have no reset. Each production reads
// from p_ and returns a node, or null on failure. After a null the position is generally wherever
// reading stopped, so a caller that wants to try something else must save and restore state
// itself, as type() and unresolved_levels() do.
class Parser {
 public:
  // s[n] must be a readable NUL: peek() looks at it once the input is used up, and the scanning
  // loops rely on it to stop. The node and substitution arrays stay the caller's.
  Parser(const char* s, size_t n, Node* nodes, int node_cap, Node** subs, int sub_cap,
         StackFloor floor)
      : p_(s),
        end_(s + n),
        nodes_(nodes),
        node_cap_(node_cap),
        subs_(subs),
        sub_cap_(sub_cap),
        work_cap_(kWorkFactor * 2L * (long)n),
        floor_(floor) {}

  Node* top(const char* mangled);
  int node_count() const { return next_node_; }
  bool exhausted() const { return exhausted_; }
  int param_refs() const { return param_refs_; }
  int scope_pushers() const { return scope_pushers_; }

 private:
  // Input.
  // The input ends in a NUL and the position never passes it.
  int peek() const { return (unsigned char)*p_; }
  // The character after the next one (NUL when the next one ends it).
  int peek1() const { return *p_ ? (unsigned char)p_[1] : 0; }
  // Clamps to the end, so a caller may ask for more characters than remain.
  void advance(long n) { p_ = end_ - p_ < n ? end_ : p_ + n; }
  // At the end this returns 0 without moving, so repeated calls keep returning 0.
  int next_char() {
    int c = peek();
    if (c) ++p_;
    return c;
  }
  // c must not be 0: at the end of the input it would match the NUL and step past it.
  bool check(int c) {
    if (peek() != c) return false;
    ++p_;
    return true;
  }

  // Whether the recursion has reached the stack floor; once it has, the
  // whole parse fails (no alternative reading is tried).
  __attribute__((always_inline)) bool too_deep() {
    // The test assumes a stack that grows downwards: an address below the floor means the reserve
    // is used up. Inlining makes the measured position that of the calling production, not of a
    // helper frame.
    if (TESSEL_DM_STACK_HERE() < floor_) too_deep_ = true;
    return too_deep_;
  }

  // Node construction.
  Node* alloc(int kind);
  // Builds a node with two child links, subject to the operand rules below.
  Node* make(int kind, Node* left, Node* right);
  Node* make_name(const char* text, long len);
  Node* make_sub_std(const char* text);
  Node* make_number_node(int kind, long value);
  // Appends a node to the table that S_, S0_, S1_ and so on index.
  bool add_sub(Node* n);

  // Productions.
  long number();
  long compact_number();
  bool discriminator();
  bool call_offset(int c);
  Node* source_name();
  Node* abi_tags(Node* n);
  Node* unqualified_name();
  Node* ctor_dtor_name();
  Node* lambda();
  Node* unnamed_type();
  Node* name();
  Node* nested_name();
  Node* prefix();
  Node* local_name();
  Node* substitution(bool prefix);
  Node* template_param();
  Node* template_args();
  Node* template_args_tail();
  Node* template_arg();
  Node* type();
  // Returns a slot rather than a node: the caller stores the qualified type or name through it.
  Node** cv_qualifiers(Node** pret, bool member_fn);
  Node* function_type();
  Node* bare_function_type(bool has_return);
  Node* parameter_list();
  Node* array_type();
  Node* vector_type();
  Node* pointer_to_member();
  Node* operator_name();
  Node* expression();
  Node* expression_1();
  Node* expression_list(int terminator);
  Node* simple_id();
  Node* unresolved_levels();
  Node* base_unresolved_name();
  Node* literal();
  Node* special_name();
  Node* java_resource();
  Node* encoding(bool top_level);
  Node* clone_suffix(Node* encoding);

  // Moves forward, except where a tentative reading is undone and it is set back to a saved value.
  const char* p_;
  // Points at the terminating NUL, which is also where top() requires p_ to finish.
  const char* end_;
  Node* nodes_;
  int next_node_ = 0;
  int node_cap_;
  // Entries point into nodes_, in the order the candidates were completed. Undoing a tentative
  // reading must cut this table back together with the nodes, or entries would refer to reused
  // slots.
  Node** subs_;
  int next_sub_ = 0;
  int sub_cap_;
  // The latest class-like name read, which a following constructor or destructor takes as its own.
  // Template arguments and ABI tags put it back after reading names of their own.
  Node* last_name_ = nullptr;
  // True while the target type of a conversion operator is being read; it makes type() treat
  // template arguments after a template parameter as tentative.
  bool is_conversion_ = false;
  // True inside expression(); it makes "cv" read as a cast rather than as a conversion operator.
  bool is_expression_ = false;
  int function_nesting_ = 0;
  long work_ = 0;  // nodes made, including those of abandoned attempts
  // With a factor of 16 this comes to 32 times the input length: a 10-character input may make 320
  // nodes in all before alloc() refuses.
  long work_cap_;  // from the full node limit, whatever the array's size
  // Set when the node array or the substitution table is full, which lets the caller tell lack of
  // room from malformed input. Reaching the work cap does not set it.
  bool exhausted_ = false;
  StackFloor floor_;
  bool too_deep_ = false;
  // This and scope_pushers_ count nodes as make() builds them and are not lowered when a tentative
  // reading is undone. They are therefore upper bounds on the distinct nodes of these kinds in the
  // final tree.
  int param_refs_ = 0;
  int scope_pushers_ = 0;
};

// Takes the next slot of the caller's array. Slots are used again after an undo, so the header and
// both links are set afresh here; constructors of other node shapes then fill their own union
// member.
Node* Parser::alloc(int kind) {
  // Tentative parses are undone by resetting next_node_; the work
  // counter is never reset, so re-parsing stays bounded.
  if (next_node_ >= node_cap_) {
    // Sticky: undoing the attempt that ran out of room does not clear it.
    exhausted_ = true;
    return nullptr;
  }
  // The count rises before the test, so exactly work_cap_ nodes can be made; the next request
  // fails and leaves next_node_ unchanged.
  if (++work_ > work_cap_) return nullptr;
  Node* n = &nodes_[next_node_++];
  n->kind = kind;
  n->printing = 0;
  n->u.s.left = nullptr;
  n->u.s.right = nullptr;
  return n;
}

// Operand rules of make(), by kind.
enum : unsigned char {
  kNeedLeft = 1,       // left operand required
  kNeedBoth = 2,       // both required
  kNeedRight = 3,      // right required
  kAny = 4,            // anything goes
  // Such nodes carry something other than two links (text, a number, a table row), so make() would
  // leave that part unset.
  kOwnConstructor = 5  // refused: built by its own constructor
};

// Kinds not listed fall to kNeedLeft, which fits those with one operand and those whose right
// operand is optional, such as kTrinaryArg2. A new kind with other needs has to be added to a case
// here.
static constexpr unsigned char operand_rule(int kind) {
  switch (kind) {
    case kQualName:
    case kLocalName:
    case kTypedName:
    case kTemplate:
    case kConstructionVtable:
    case kVendorQual:
    case kPtrMem:
    case kVectorType:
    case kUnary:
    case kBinary:
    case kBinaryArgs:
    case kTrinary:
    case kTrinaryArg1:
    case kLiteral:
    case kLiteralNeg:
    case kCompoundName:
    case kAbiTag:
    case kClone:
      return kNeedBoth;
    case kArrayType:
    case kInitializerList:
      return kNeedRight;
    case kRestrict:
    case kVolatile:
    case kConst:
    case kRestrictThis:
    case kVolatileThis:
    case kConstThis:
    case kRefThis:
    case kRvalueRefThis:
    case kFunctionType:
    case kArgList:
    case kTemplateArgList:
    case kTransactionSafe:
    case kNoexcept:
    case kThrowSpec:
      return kAny;
    case kName:
    case kTemplateParam:
    case kFunctionParam:
    case kCtor:
    case kDtor:
    case kSubStd:
    case kBuiltin:
    case kFixedType:
    case kOperator:
    case kVendorOperator:
    case kCharacter:
    case kNumber:
    case kLambda:
    case kDefaultArg:
    case kUnnamedType:
      return kOwnConstructor;
    default:
      return kNeedLeft;
  }
}

// Evaluates operand_rule() for each kind at compile time, so make() does a table lookup instead of
// running the switch.
struct OperandRules {
  unsigned char rule[kKindCount];
  constexpr OperandRules() : rule() {
    for (int k = 0; k < kKindCount; ++k) rule[k] = operand_rule(k);
  }
};
constexpr OperandRules kOperandRules;

// The operand check is what carries failure upwards: callers pass productions straight in as
// arguments without testing them, and a null in a required place gives null here. An operand that
// is optional by its rule but required by the grammar must be tested by the caller before the
// call.
Node* Parser::make(int kind, Node* left, Node* right) {
  if (kind < 1 || kind >= kKindCount) return nullptr;
  switch (kOperandRules.rule[kind]) {
    case kNeedBoth:
      if (!left || !right) return nullptr;
      break;
    case kNeedRight:
      if (!right) return nullptr;
      break;
    case kNeedLeft:
      if (!left) return nullptr;
      break;
    case kAny:
      break;
    default:
      return nullptr;
  }
  Node* n = alloc(kind);
  if (!n) return nullptr;
  n->u.s.left = left;
  n->u.s.right = right;
  // left can be read without a test because both reference kinds fall under kNeedLeft. A reference
  // directly to a template parameter is counted; one to, say, a const-qualified parameter is not.
  if (kind == kReference || kind == kRvalueReference) {
    if (left->kind == kTemplateParam) ++param_refs_;
  } else if (kind == kTypedName || kind == kConversion) {
    ++scope_pushers_;
  }
  return n;
}

// Keeps the pointer without copying, so text must outlive the tree; it is either part of the
// mangled input or a static string. Empty text is refused, which makes an empty array dimension,
// literal value or suffix fail in the caller.
Node* Parser::make_name(const char* text, long len) {
  if (!text || len <= 0) return nullptr;
  Node* n = alloc(kName);
  if (n) {
    n->u.name.text = text;
    n->u.name.len = len;
  }
  return n;
}

// Unlike make_name(), this gives a kSubStd node, the kind by which type() recognises a bare
// standard abbreviation and keeps it out of the substitution table.
Node* Parser::make_sub_std(const char* text) {
  Node* n = alloc(kSubStd);
  if (n) {
    n->u.name.text = text;
    n->u.name.len = (long)strlen(text);
  }
  return n;
}

Node* Parser::make_number_node(int kind, long value) {
  Node* n = alloc(kind);
  if (n) n->u.number = value;
  return n;
}

// Call order is meaning here: the mangled name refers to candidates by position, so one call too
// many or too few shifts each later reference. Null is refused, so a failed production can be
// passed in directly.
bool Parser::add_sub(Node* n) {
  if (!n) return false;
  if (next_sub_ >= sub_cap_) {
    exhausted_ = true;
    return false;
  }
  subs_[next_sub_++] = n;
  return true;
}

// [n] digits; an overflow past INT_MAX yields -1 (and stops reading).
long Parser::number() {
  bool negative = false;
  if (peek() == 'n') {
    negative = true;
    ++p_;
  }
  long value = 0;
  for (int c = peek(); is_digit(c); c = peek()) {
    value = value * 10 + (c - '0');  // at most INT_MAX * 10 + 9: no wrap
    if (value > INT_MAX) return -1;
    ++p_;
  }
  return negative ? -value : value;
}

// '_' is 0, otherwise number '_' is number + 1. 64-bit arithmetic, so the
// largest accepted value (INT_MAX + 1) cannot wrap.
long Parser::compact_number() {
  if (check('_')) return 0;
  if (peek() == 'n') return -1;
  long n = number();
  if (n < 0 || !check('_')) return -1;
  return n + 1;
}

// Having no discriminator counts as success. "_3" and "__3" are both accepted, while "__12" needs
// a closing '_' because it has two underscores and a value of 10 or more. The value itself is
// dropped.
bool Parser::discriminator() {
  if (peek() != '_') return true;
  ++p_;
  bool two = false;
  if (peek() == '_') {
    two = true;
    ++p_;
  }
  long n = number();
  if (n < 0) return false;
  if (two && n >= 10 && !check('_')) return false;
  return true;
}

// Skips a thunk's offset without keeping it. Pass the tag when it has been consumed already, or 0
// to have it read here: 'h' is followed by one number and '_', 'v' by two numbers, each closed by
// '_'.
bool Parser::call_offset(int c) {
  if (c == 0) c = next_char();
  if (c == 'h') {
    number();
  } else if (c == 'v') {
    number();
    if (!check('_')) return false;
    number();
  } else {
    return false;
  }
  return check('_');
}

// "3foo" yields foo. The length is compared with what is left before p_ moves, so a length running
// past the end fails. The name also becomes last_name_, ready for a constructor that follows.
Node* Parser::source_name() {
  // A length of at least 1: digits only (a sign or no digits fails).
  long len = is_digit(peek()) ? number() : 0;
  if (len <= 0 || end_ - p_ < len) return nullptr;
  const char* id = p_;
  p_ += len;
  Node* n;
  // "_GLOBAL_" [._$] "N..." is how anonymous namespaces are named.
  if (len >= 10 && id[0] == '_' && memcmp(id, "_GLOBAL_", 8) == 0 &&
      (id[8] == '.' || id[8] == '_' || id[8] == '$') && id[9] == 'N') {
    static const char kAnon[] = "(anonymous namespace)";
    n = make_name(kAnon, sizeof kAnon - 1);
  } else {
    n = make_name(id, len);
  }
  last_name_ = n;
  return n;
}

// Wraps n once for each 'B' tag, the last tag outermost. A tag is itself read by source_name(),
// which would leave the tag as last_name_; restoring it keeps a later constructor named after the
// class.
Node* Parser::abi_tags(Node* n) {
  Node* hold = last_name_;
  while (n && peek() == 'B') {
    ++p_;
    Node* tag = source_name();
    n = make(kAbiTag, n, tag);
  }
  last_name_ = hold;
  return n;
}

// The mangling holds just a letter and a digit, so the name comes from last_name_; with nothing
// read before it, the production fails.
Node* Parser::ctor_dtor_name() {
  if (check('C')) {
    bool inheriting = check('I');
    int c = peek();
    if (c < '1' || c > '5') return nullptr;
    ++p_;
    if (inheriting && !type()) return nullptr;
    if (!last_name_) return nullptr;
    Node* n = alloc(kCtor);
    if (!n) return nullptr;
    n->u.xtor.name = last_name_;
    n->u.xtor.which = c - '0';
    return n;
  }
  if (check('D')) {
    // The digit is mapped and not used directly: D0, D1 and D2 become 1, 2 and 3, while 4 and 5
    // keep their value. That leaves 0 free for the destructor built by base_unresolved_name().
    int which;
    switch (peek()) {
      case '0':
        which = 1;
        break;
      case '1':
        which = 2;
        break;
      case '2':
        which = 3;
        break;
      case '4':
        which = 4;
        break;
      case '5':
        which = 5;
        break;
      default:
        return nullptr;
    }
    ++p_;
    if (!last_name_) return nullptr;
    Node* n = alloc(kDtor);
    if (!n) return nullptr;
    n->u.xtor.name = last_name_;
    n->u.xtor.which = which;
    return n;
  }
  return nullptr;
}

// A closure or unnamed type is not a substitution candidate of its own:
// only the name or type it is part of is, like any class name.
Node* Parser::lambda() {
  advance(2);  // "Ul"
  Node* params = parameter_list();
  if (!params || !check('E')) return nullptr;
  long num = compact_number();
  if (num < 0) return nullptr;
  Node* n = alloc(kLambda);
  if (!n) return nullptr;
  n->u.unary_num.sub = params;
  n->u.unary_num.num = num;
  return n;
}

Node* Parser::unnamed_type() {
  advance(2);  // "Ut"
  long num = compact_number();
  if (num < 0) return nullptr;
  return make_number_node(kUnnamedType, num);
}

// Chooses by the first character and then attaches any ABI tags. A null from a branch may reach
// abi_tags(), which passes it through.
Node* Parser::unqualified_name() {
  int c = peek();
  Node* n;
  if (is_digit(c)) {
    n = source_name();
  } else if (is_lower(c)) {
    n = operator_name();
    // A literal operator is followed by its suffix name, so the two are joined here; other
    // operators stand alone.
    if (n && n->kind == kOperator && n->u.op->code[0] == 'l' && n->u.op->code[1] == 'i')
      n = make(kUnary, n, source_name());
  } else if (c == 'C' || c == 'D') {
    n = ctor_dtor_name();
  } else if (c == 'L') {
    // The 'L' marker is dropped; the name after it may carry a discriminator, which is checked and
    // dropped as well.
    ++p_;
    n = source_name();
    if (!n || !discriminator()) return nullptr;
  } else if (c == 'U') {
    if (peek1() == 'l')
      n = lambda();
    else if (peek1() == 't')
      n = unnamed_type();
    else
      return nullptr;
  } else {
    return nullptr;
  }
  return abi_tags(n);
}

// Registers a template's name before its arguments but leaves the finished name to the caller:
// type() adds it, encoding() does not. For the type "St6vectorIiE", S_ is std::vector from here
// and S0_ is std::vector<int> from type().
Node* Parser::name() {
  if (too_deep()) return nullptr;
  switch (peek()) {
    case 'N':
      return nested_name();
    case 'Z':
      return local_name();
    case 'U':
      return unqualified_name();
    case 'S': {
      Node* n;
      bool from_table;
      if (peek1() != 't') {
        n = substitution(false);
        // A name taken from the table, or a standard abbreviation, must not be added again before
        // its arguments; a name spelled out after "St" is new and must be.
        from_table = true;
      } else {
        advance(2);
        static const char kStd[] = "std";
        n = make(kQualName, make_name(kStd, 3), unqualified_name());
        from_table = false;
      }
      if (n && peek() == 'I') {
        if (!from_table && !add_sub(n)) return nullptr;
        n = make(kTemplate, n, template_args());
      }
      return n;
    }
    default: {
      Node* n = unqualified_name();
      if (n && peek() == 'I') {
        if (!add_sub(n)) return nullptr;
        n = make(kTemplate, n, template_args());
      }
      return n;
    }
  }
}

// The qualifiers precede the name in the input and qualify the implicit object, hence the true
// passed to cv_qualifiers(). With none present pret is the address of ret, so the same store
// serves both cases.
Node* Parser::nested_name() {
  if (!check('N')) return nullptr;
  Node* ret = nullptr;
  Node** pret = cv_qualifiers(&ret, true);
  if (!pret) return nullptr;
  Node* rqual = nullptr;
  if (peek() == 'R' || peek() == 'O') {
    int kind = peek() == 'R' ? kRefThis : kRvalueRefThis;
    ++p_;
    rqual = make(kind, nullptr, nullptr);
    if (!rqual) return nullptr;
  }
  *pret = prefix();
  if (!*pret) return nullptr;
  // The ref-qualifier goes outside the cv chain: "NKR1A1fE" becomes kRefThis over kConstThis over
  // A::f.
  if (rqual) {
    rqual->u.s.left = ret;
    ret = rqual;
  }
  if (!check('E')) return nullptr;
  return ret;
}

// Builds the name leftwards, so "1A1B1f" becomes (A::B)::f. It stops before the closing 'E', which
// nested_name() consumes; with no component read it returns null.
Node* Parser::prefix() {
  Node* ret = nullptr;
  for (;;) {
    int c = peek();
    if (c == 0) return nullptr;
    if (c == 'E') return ret;
    int comb = kQualName;
    Node* dc;
    if (c == 'D') {
      int c2 = peek1();
      dc = (c2 == 'T' || c2 == 't') ? type() : unqualified_name();
    } else if (is_digit(c) || is_lower(c) || c == 'C' || c == 'U' || c == 'L') {
      dc = unqualified_name();
    } else if (c == 'S') {
      dc = substitution(true);
    } else if (c == 'I') {
      if (!ret) return nullptr;
      comb = kTemplate;
      dc = template_args();
    } else if (c == 'T') {
      dc = template_param();
    } else if (c == 'M') {
      // A lambda's scope marker: skipped.
      if (!ret) return nullptr;
      ++p_;
      // The marker is consumed without changing ret, so the enclosing scope is not registered a
      // second time.
      continue;
    } else {
      return nullptr;
    }
    if (!dc) return nullptr;
    ret = ret ? make(comb, ret, dc) : dc;
    if (!ret) return nullptr;
    // Each proper prefix is a candidate, but the whole name is left to the caller. "N1A1B1fE" adds
    // A and A::B here and not A::B::f. A component read from a substitution is in the table
    // already or is an abbreviation, so it is skipped.
    if (c != 'S' && peek() != 'E' && !add_sub(ret)) return nullptr;
  }
}

// Reads the enclosing function and then the entity inside it. The function is parsed with
// top_level false and must be closed by its own 'E'.
Node* Parser::local_name() {
  if (!check('Z')) return nullptr;
  Node* function = encoding(false);
  if (!function || !check('E')) return nullptr;
  Node* entity;
  if (peek() == 's') {
    ++p_;
    if (!discriminator()) return nullptr;
    static const char kStringLiteral[] = "string literal";
    entity = make_name(kStringLiteral, sizeof kStringLiteral - 1);
  } else {
    // -1 means that the entity is not inside a default argument; numbers that were read are 0 or
    // more.
    long num = -1;
    if (peek() == 'd') {
      ++p_;
      num = compact_number();
      if (num < 0) return nullptr;
    }
    entity = name();
    if (!entity) return nullptr;
    // Lambdas and unnamed types carry their own discriminators.
    if (entity->kind != kLambda && entity->kind != kUnnamedType && !discriminator()) return nullptr;
    if (num >= 0) {
      Node* d = alloc(kDefaultArg);
      if (!d) return nullptr;
      d->u.unary_num.sub = entity;
      d->u.unary_num.num = num;
      entity = d;
    }
  }
  // Drops the enclosing function's return type. Editing the node in place touches no other user,
  // because encoding() has just built this function type and it was not put in the substitution
  // table.
  if (function->kind == kTypedName && function->u.s.right &&
      function->u.s.right->kind == kFunctionType)
    function->u.s.right->u.s.left = nullptr;
  return make(kLocalName, function, entity);
}

// Sequence ids are base 36 with upper-case letters and start one late: S_ is entry 0, S0_ is 1,
// SA_ is 11 and S10_ is 1 * 36 + 0 + 1 = 37. Other letters are looked up as standard
// abbreviations; prefix says that the call comes from inside a nested name.
Node* Parser::substitution(bool prefix) {
  if (!check('S')) return nullptr;
  int c = peek();
  if (c == '_' || is_digit(c) || is_upper(c)) {
    long id = 0;
    if (c != '_') {
      do {
        int d;
        if (is_digit(c))
          d = c - '0';
        else if (is_upper(c))
          d = c - 'A' + 10;
        else
          return nullptr;
        // Tested before multiplying, so id * 36 + d stays within INT_MAX.
        if (id > (INT_MAX - d) / 36) return nullptr;
        id = id * 36 + d;
        ++p_;
        c = peek();
      } while (c != '_');
      ++id;
    }
    ++p_;  // '_'
    // An entry can refer only to candidates completed earlier in the input, so an id at or past
    // the count fails.
    if (id >= next_sub_) return nullptr;
    return subs_[id];
  }
  for (const StdAbbrev& a : kStdAbbrevs) {
    if (a.code != c) continue;
    // Before a constructor or destructor the class must be spelled out.
    int after = peek1();
    bool full = prefix && (after == 'C' || after == 'D');
    if (a.last_name) {
      // Lets a constructor after the abbreviation find its name: in "NSsC1Ev" the class is spelled
      // in full and the constructor is called basic_string.
      last_name_ = make_sub_std(a.last_name);
      if (!last_name_) return nullptr;
    }
    Node* n = make_sub_std(full ? a.full : a.simple);
    if (!n) return nullptr;
    ++p_;
    if (peek() == 'B') {
      n = abi_tags(n);
      if (!add_sub(n)) return nullptr;
    }
    return n;
  }
  return nullptr;
}

// T_ is index 0, T0_ is 1 and T1_ is 2. The index is stored as read; it is not resolved to an
// argument here.
Node* Parser::template_param() {
  if (!check('T')) return nullptr;
  long index = compact_number();
  if (index < 0) return nullptr;
  return make_number_node(kTemplateParam, index);
}

Node* Parser::template_args() {
  if (peek() != 'I' && peek() != 'J') return nullptr;
  ++p_;
  return template_args_tail();
}

// Arguments up to and including 'E'; the last name survives the list.
Node* Parser::template_args_tail() {
  Node* hold = last_name_;
  if (check('E')) return make(kTemplateArgList, nullptr, nullptr);
  Node* list = nullptr;
  Node** tail = &list;
  for (;;) {
    Node* a = template_arg();
    if (!a) return nullptr;
    *tail = make(kTemplateArgList, a, nullptr);
    if (!*tail) return nullptr;
    tail = &(*tail)->u.s.right;
    if (check('E')) break;
  }
  last_name_ = hold;
  return list;
}

// 'X' wraps an expression that needs its own closing 'E', whereas literal() and template_args()
// consume theirs. A nested 'I' or 'J' gives a list as a single argument.
Node* Parser::template_arg() {
  if (too_deep()) return nullptr;
  switch (peek()) {
    case 'X': {
      ++p_;
      Node* e = expression();
      if (!e || !check('E')) return nullptr;
      return e;
    }
    case 'L':
      return literal();
    case 'I':
    case 'J':
      return template_args();
    default:
      return type();
  }
}

// At a qualifier: r, V, K, or D followed by x, o, O or w.
static inline bool next_is_type_qual(const char* p) {
  int c = (unsigned char)p[0];
  if (c == 'r' || c == 'V' || c == 'K') return true;
  if (c != 'D') return false;
  int c2 = (unsigned char)p[1];
  return c2 == 'x' || c2 == 'o' || c2 == 'O' || c2 == 'w';
}

// Reads a chain of qualifiers into *pret, outermost first; returns the
// slot where the qualified thing goes.
Node** Parser::cv_qualifiers(Node** pret, bool member_fn) {
  Node** pstart = pret;
  while (next_is_type_qual(p_)) {
    int c = next_char();
    int kind;
    Node* right = nullptr;
    if (c == 'r') {
      kind = member_fn ? kRestrictThis : kRestrict;
    } else if (c == 'V') {
      kind = member_fn ? kVolatileThis : kVolatile;
    } else if (c == 'K') {
      kind = member_fn ? kConstThis : kConst;
    } else {
      c = next_char();
      if (c == 'x') {
        kind = kTransactionSafe;
      } else if (c == 'o' || c == 'O') {
        kind = kNoexcept;
        if (c == 'O') {
          right = expression();
          if (!right || !check('E')) return nullptr;
        }
      } else {  // 'w'
        kind = kThrowSpec;
        right = parameter_list();
        if (!right || !check('E')) return nullptr;
      }
    }
    *pret = make(kind, nullptr, right);
    if (!*pret) return nullptr;
    pret = &(*pret)->u.s.left;
  }
  if (!member_fn && peek() == 'F') {
    // Qualifiers on a function type qualify the implicit object.
    for (; pstart != pret; pstart = &(*pstart)->u.s.left) {
      switch ((*pstart)->kind) {
        case kRestrict:
          (*pstart)->kind = kRestrictThis;
          break;
        case kVolatile:
          (*pstart)->kind = kVolatileThis;
          break;
        case kConst:
          (*pstart)->kind = kConstThis;
          break;
        default:
          break;
      }
    }
  }
  return pret;
}

// Reads one type and registers it as a candidate unless it is a built-in, comes from the table, or
// returns early below. In "PKc" the char is skipped, S_ is the const char and S0_ the pointer.
Node* Parser::type() {
  if (too_deep()) return nullptr;
  int c = peek();
  // Built-in types first: the commonest case, and no letter of theirs
  // starts a qualifier.
  if (is_lower(c) && kBuiltinLetters[c - 'a'].text) {
    Node* ret = alloc(kBuiltin);
    if (!ret) return nullptr;
    ret->u.builtin = &kBuiltinLetters[c - 'a'];
    ++p_;
    return ret;
  }
  // The whole run of qualifiers makes a single candidate, added once at the end. A function type
  // is read by function_type() directly because type() would also register it without its
  // qualifiers.
  if (next_is_type_qual(p_)) {
    Node* ret = nullptr;
    Node** pret = cv_qualifiers(&ret, false);
    if (!pret) return nullptr;
    *pret = peek() == 'F' ? function_type() : type();
    if (!*pret) return nullptr;
    if ((*pret)->kind == kRefThis || (*pret)->kind == kRvalueRefThis) {
      // The ref-qualifier prints after the cv-qualifiers.
      Node* fn = (*pret)->u.s.left;
      (*pret)->u.s.left = ret;
      // Rotates the links: from const over ref over function to ref over const over function. The
      // slot is overwritten last because ret must first pick up the ref node through it; the slot
      // lies inside a qualifier node, as at least one was read.
      ret = *pret;
      *pret = fn;
    }
    return add_sub(ret) ? ret : nullptr;
  }

  Node* ret;
  // Cleared where the result is already in the table or is a bare standard abbreviation, so that
  // later indexes do not shift.
  bool can_sub = true;
  switch (c) {
    case 'u':
      ++p_;
      ret = make(kVendorType, source_name(), nullptr);
      break;
    case 'F':
      ret = function_type();
      break;
    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9':
    case 'N':
    case 'Z':
      ret = name();
      break;
    case 'A':
      ret = array_type();
      break;
    case 'M':
      ret = pointer_to_member();
      break;
    case 'T':
      ret = template_param();
      if (ret && peek() == 'I') {
        if (!is_conversion_) {
          // The parameter counts as a candidate on its own before its arguments, and the template
          // formed from both is added at the end.
          if (!add_sub(ret)) return nullptr;
          ret = make(kTemplate, ret, template_args());
        } else {
          // In a conversion operator's type the arguments may belong to
          // the enclosing name instead: keep them only if a second list
          // follows.
          const char* save_p = p_;
          int save_nodes = next_node_;
          int save_subs = next_sub_;
          Node* save_last = last_name_;  // may point into the undone nodes
          Node* args = template_args();
          // In a conversion name, "cvT_IiE" gives <int> back to be read as the operator's own
          // arguments, while in "cvT_IiEIcE" <int> belongs to T_ and <char> to the operator.
          if (peek() == 'I') {
            if (!add_sub(ret)) return nullptr;
            ret = make(kTemplate, ret, args);
          } else {
            // The four values go back together. Restoring the nodes without the substitution count
            // would leave table entries pointing at slots about to be reused.
            p_ = save_p;
            next_node_ = save_nodes;
            next_sub_ = save_subs;
            last_name_ = save_last;
          }
        }
      }
      break;
    case 'S': {
      int c2 = peek1();
      // A numbered reference is already a candidate, but giving it arguments makes a new type.
      // Anything else goes through name(): "Sa" alone stays unregistered, and "SaIcE" is
      // registered as a template.
      if (is_digit(c2) || c2 == '_' || is_upper(c2)) {
        ret = substitution(false);
        if (ret && peek() == 'I')
          ret = make(kTemplate, ret, template_args());
        else
          can_sub = false;
      } else {
        ret = name();
        if (ret && ret->kind == kSubStd) can_sub = false;
      }
      break;
    }
    case 'O':
    case 'P':
    case 'R':
    case 'C':
    case 'G': {
      ++p_;
      int kind = c == 'O'   ? kRvalueReference
                 : c == 'P' ? kPointer
                 : c == 'R' ? kReference
                 : c == 'C' ? kComplex
                            : kImaginary;
      // If the inner type fails, make() gets a null left operand and returns null, so no separate
      // test is needed.
      ret = make(kind, type(), nullptr);
      break;
    }
    case 'U': {
      ++p_;
      // The qualifier stands first in the input, so it is read before the type it applies to,
      // although it becomes the right operand.
      Node* q = source_name();
      if (q && peek() == 'I') q = make(kTemplate, q, template_args());
      ret = make(kVendorQual, type(), q);
      break;
    }
    case 'D': {
      ++p_;
      // Cases that return from within this switch skip the registration below: auto,
      // decltype(auto), fixed-point types and the lettered built-ins are not candidates.
      // Decltypes, pack expansions and vectors break out and are.
      int d = next_char();
      switch (d) {
        case 'T':
        case 't':
          ret = make(kDecltype, expression(), nullptr);
          if (!ret || !check('E')) return nullptr;
          break;
        case 'p':
          ret = make(kPackExpansion, type(), nullptr);
          break;
        case 'a':
          return make_name("auto", 4);
        case 'c':
          return make_name("decltype(auto)", 14);
        case 'F': {
          ret = alloc(kFixedType);
          if (!ret) return nullptr;
          // Records only that a number is present; the number itself is read and dropped, as is
          // the one after the length type. One further character is consumed whatever it is, and
          // 's' sets sat.
          ret->u.fixed.accum = is_digit(peek());
          if (ret->u.fixed.accum) number();
          ret->u.fixed.length = type();
          if (!ret->u.fixed.length) return nullptr;
          number();
          ret->u.fixed.sat = next_char() == 's';
          return ret;
        }
        case 'v':
          ret = vector_type();
          break;
        default:
          for (const DCodeRow& r : kBuiltinD) {
            if (r.code == d) {
              ret = alloc(kBuiltin);
              if (ret) ret->u.builtin = &r.row;
              return ret;
            }
          }
          return nullptr;
      }
      break;
    }
    default:
      return nullptr;
  }
  if (!ret) return nullptr;
  if (can_sub && !add_sub(ret)) return nullptr;
  return ret;
}

// The return type is always present here, unlike in encoding(). The type is not registered by this
// method; that is left to type().
Node* Parser::function_type() {
  if (function_nesting_ > kMaxFunctionNesting || !check('F')) return nullptr;
  // Counted down on failure too: a tentative parse that fails inside a
  // function type must not leave the count raised for the rest.
  ++function_nesting_;
  // The 'Y' that marks C linkage is accepted and not recorded.
  check('Y');
  Node* ret = bare_function_type(true);
  if (ret && (peek() == 'R' || peek() == 'O')) {
    int kind = peek() == 'R' ? kRefThis : kRvalueRefThis;
    ++p_;
    ret = make(kind, ret, nullptr);
  }
  --function_nesting_;
  if (!ret || !check('E')) return nullptr;
  return ret;
}

// The leading 'J' states that a return type is present even where the name alone would not imply
// one. Without a return type the left operand stays null, which kAny permits for function types.
Node* Parser::bare_function_type(bool has_return) {
  if (check('J')) has_return = true;
  Node* rt = nullptr;
  if (has_return) {
    rt = type();
    if (!rt) return nullptr;
  }
  Node* params = parameter_list();
  if (!params) return nullptr;
  return make(kFunctionType, rt, params);
}

// Stops before the terminator and leaves it for the caller. At least one type is required: "v"
// stands for no parameters and gives one node with a null left operand, so an empty list differs
// from a failure.
Node* Parser::parameter_list() {
  Node* list = nullptr;
  Node** tail = &list;
  for (;;) {
    int c = peek();
    if (c == 0 || c == 'E' || c == '.') break;
    // An 'R' or 'O' directly before 'E' is the ref-qualifier of the function type: as a reference
    // it would need a type after it, and no type begins with 'E'.
    if ((c == 'R' || c == 'O') && peek1() == 'E') break;
    Node* t = type();
    if (!t) return nullptr;
    *tail = make(kArgList, t, nullptr);
    if (!*tail) return nullptr;
    tail = &(*tail)->u.s.right;
  }
  if (!list) return nullptr;
  // (void) is the empty list.
  Node* first = list->u.s.left;
  if (!list->u.s.right && first->kind == kBuiltin && first->u.builtin->print == kPrintVoid)
    list->u.s.left = nullptr;
  return list;
}

// "A_i" has no dimension, "A10_i" has the text 10, and other input is read as an expression.
// Digits are kept as text, so a dimension too large for number() still parses.
Node* Parser::array_type() {
  if (!check('A')) return nullptr;
  Node* dim;
  int c = peek();
  if (c == '_') {
    dim = nullptr;
  } else if (is_digit(c)) {
    const char* s = p_;
    while (is_digit(peek())) ++p_;
    dim = make_name(s, p_ - s);
    if (!dim) return nullptr;
  } else {
    dim = expression();
    if (!dim) return nullptr;
  }
  if (!check('_')) return nullptr;
  return make(kArrayType, dim, type());
}

// "Dv4_f" has dimension 4 and element type float; a '_' straight after the 'v' means that the
// dimension is an expression, closed by a second '_'.
Node* Parser::vector_type() {
  Node* dim;
  if (check('_')) {
    dim = expression();
  } else {
    dim = make_number_node(kNumber, number());
  }
  if (!dim || !check('_')) return nullptr;
  return make(kVectorType, dim, type());
}

// The class comes first. A qualified member function needs nothing special here, because type()
// turns qualifiers before 'F' into those of the implicit object.
Node* Parser::pointer_to_member() {
  if (!check('M')) return nullptr;
  Node* cls = type();
  if (!cls) return nullptr;
  Node* mem = type();
  if (!mem) return nullptr;
  return make(kPtrMem, cls, mem);
}

// Takes two characters even when it then fails, so a caller with another reading in mind has to
// check first.
Node* Parser::operator_name() {
  int c1 = next_char();
  int c2 = next_char();
  if (!c1 || !c2) return nullptr;
  if (c1 == 'v' && is_digit(c2)) {
    Node* nm = source_name();
    if (!nm) return nullptr;
    Node* n = alloc(kVendorOperator);
    if (!n) return nullptr;
    n->u.vendor_op.name = nm;
    // The digit after 'v' is the operand count, so "v15twice" is an operator named twice with one
    // operand.
    n->u.vendor_op.arity = c2 - '0';
    return n;
  }
  if (c1 == 'c' && c2 == 'v') {
    bool was_conversion = is_conversion_;
    is_conversion_ = !is_expression_;
    Node* t = type();
    // The node is made before the flag is restored, since the flag still holds this operator's own
    // reading. A conversion nested inside the type puts the flag back before returning, and a
    // failed type reaches the restore as well.
    Node* n = make(is_conversion_ ? kConversion : kCast, t, nullptr);
    is_conversion_ = was_conversion;
    return n;
  }
  int lo = 0, hi = (int)(sizeof kOperators / sizeof kOperators[0]);
  while (lo < hi) {
    int mid = lo + (hi - lo) / 2;
    const OperatorRow& r = kOperators[mid];
    // Compared as unsigned bytes, to match c1 and c2, which next_char() returns as values from 0
    // to 255.
    int a = (unsigned char)r.code[0], b = (unsigned char)r.code[1];
    if (a == c1 && b == c2) {
      Node* n = alloc(kOperator);
      if (n) n->u.op = &r;
      return n;
    }
    if (c1 < a || (c1 == a && c2 < b))
      hi = mid;
    else
      lo = mid + 1;
  }
  return nullptr;
}

// Marks the extent of an expression. The old value is saved and not simply cleared, because
// expressions nest through template arguments and types.
Node* Parser::expression() {
  bool was = is_expression_;
  is_expression_ = true;
  Node* n = expression_1();
  is_expression_ = was;
  return n;
}

// Tests the kind first, as u.op is the active union member only in a kOperator node.
static bool op_is(const Node* op, char a, char b) {
  return op->kind == kOperator && op->u.op->code[0] == a && op->u.op->code[1] == b;
}

Node* Parser::expression_1() {
  if (too_deep()) return nullptr;
  int c = peek();
  int c2 = peek1();
  if (c == 'L') return literal();
  if (c == 'T') return template_param();
  if (c == 's' && c2 == 'r') {
    advance(2);
    if (is_digit(peek())) {
      Node* n = unresolved_levels();
      if (n) return n;
    }
    // The older form: a type and a name.
    Node* t = type();
    // Read in statements of their own: both consume input, and C++ does not fix the order in which
    // call arguments are evaluated. Nulls are caught by make(), which needs both operands.
    Node* nm = unqualified_name();
    if (nm && peek() == 'I') nm = make(kTemplate, nm, template_args());
    return make(kQualName, t, nm);
  }
  if (c == 's' && c2 == 'p') {
    advance(2);
    return make(kPackExpansion, expression_1(), nullptr);
  }
  if (c == 'f' && c2 == 'p') {
    advance(2);
    long index;
    // Index 0 is kept for "fpT", which stands for this, so real parameters start at 1: "fp_" is 1
    // and "fp0_" is 2.
    if (check('T')) {
      index = 0;
    } else {
      index = compact_number();
      if (index < 0 || index >= INT_MAX) return nullptr;
      ++index;
    }
    return make_number_node(kFunctionParam, index);
  }
  if (is_digit(c) || (c == 'o' && c2 == 'n')) {
    if (c == 'o') advance(2);
    Node* nm = unqualified_name();
    if (nm && peek() == 'I') nm = make(kTemplate, nm, template_args());
    return nm;
  }
  if ((c == 'i' || c == 't') && c2 == 'l') {
    advance(2);
    Node* t = nullptr;
    if (c == 't') {
      t = type();
      if (!t) return nullptr;
    }
    if (!peek() || !peek1()) return nullptr;
    return make(kInitializerList, t, expression_list('E'));
  }

  Node* op = operator_name();
  if (!op) return nullptr;
  // sizeof and alignof of a type ("at" is the type form of alignof, as
  // "st" is of sizeof; "az"/"sz" take expressions).
  if (op_is(op, 's', 't') || op_is(op, 'a', 't')) return make(kUnary, op, type());

  int arity;
  if (op->kind == kOperator)
    arity = op->u.op->arity;
  else if (op->kind == kVendorOperator)
    arity = op->u.vendor_op.arity;
  else if (op->kind == kCast)
    arity = 1;
  else
    return nullptr;
  // The cases for two and three operands read u.op->code, which a vendor operator node does not
  // have. This limit, together with casts having arity 1, means that only kOperator nodes reach
  // them.
  if (op->kind == kVendorOperator && arity > 1) return nullptr;

  switch (arity) {
    case 0:
      return make(kNullary, op, nullptr);
    case 1: {
      bool postfix = false;
      // "pp_" is the prefix form and "pp" without the underscore the postfix one. The postfix form
      // is marked by wrapping the operand twice in a kBinaryArgs node.
      if (op_is(op, 'p', 'p') || op_is(op, 'm', 'm')) postfix = !check('_');
      Node* operand;
      // A cast with several or no operands has '_' and then a list closed by 'E'; otherwise a
      // single expression follows.
      if (op->kind == kCast && check('_'))
        operand = expression_list('E');
      else if (op_is(op, 's', 'P'))
        operand = template_args_tail();
      else
        operand = expression_1();
      if (postfix) operand = make(kBinaryArgs, operand, operand);
      return make(kUnary, op, operand);
    }
    case 2: {
      Node* left;
      const char* code = op->u.op->code;
      // The left operand is a type for the four named casts, an inner operator for the folds, and
      // an expression otherwise.
      if (op_is(op, 'd', 'c') || op_is(op, 's', 'c') || op_is(op, 'c', 'c') || op_is(op, 'r', 'c'))
        left = type();
      else if (code[0] == 'f')
        left = operator_name();
      else
        left = expression_1();
      Node* right;
      if (op_is(op, 'c', 'l')) {
        right = expression_list('E');
      } else if (op_is(op, 'd', 't') || op_is(op, 'p', 't')) {
        right = unqualified_name();
        if (right && peek() == 'I') right = make(kTemplate, right, template_args());
      } else {
        right = expression_1();
      }
      return make(kBinary, op, make(kBinaryArgs, left, right));
    }
    case 3: {
      Node *first, *second, *third;
      const char* code = op->u.op->code;
      if (op_is(op, 'q', 'u')) {
        first = expression_1();
        second = expression_1();
        third = expression_1();
        // kTrinaryArg2 accepts a null right operand because a new-expression may lack an
        // initializer. Where the third operand is mandatory, its failure has to be caught here;
        // the first two are checked by make().
        if (!third) return nullptr;
      } else if (code[0] == 'f') {
        first = operator_name();
        second = expression_1();
        third = expression_1();
        if (!third) return nullptr;
      } else if (op_is(op, 'n', 'w') || op_is(op, 'n', 'a')) {
        // Placement arguments run up to '_', then comes the type, then the ending: 'E' for no
        // initializer, "pi" with a list in parentheses, or "il" with a braced one.
        first = expression_list('_');
        second = type();
        if (check('E')) {
          third = nullptr;
        } else if (peek() == 'p' && peek1() == 'i') {
          advance(2);
          third = expression_list('E');
          if (!third) return nullptr;
        } else if (peek() == 'i' && peek1() == 'l') {
          // The "il" is not skipped first, since expression_1() needs to see it to build the
          // initializer list.
          third = expression_1();
          if (!third) return nullptr;
        } else {
          return nullptr;
        }
      } else {
        return nullptr;
      }
      return make(kTrinary, op, make(kTrinaryArg1, first, make(kTrinaryArg2, second, third)));
    }
    default:
      return nullptr;
  }
}

// A source name with optional template arguments.
Node* Parser::simple_id() {
  Node* n = source_name();
  if (n && peek() == 'I') n = make(kTemplate, n, template_args());
  return n;
}

// After "sr": scope levels up to 'E', then the member ("sr3std4swapE"
// style, what current compilers emit). Tried first where a digit follows;
// on failure the input is left as it was for the older type-and-name form.
// Neither the levels nor the names they build are substitution candidates.
Node* Parser::unresolved_levels() {
  const char* save_p = p_;
  int save_nodes = next_node_;
  int save_subs = next_sub_;
  Node* save_last = last_name_;
  Node* scope = nullptr;
  while (is_digit(peek())) {
    Node* level = simple_id();
    // Levels nest to the left: "1A1BE1f" gives (A::B)::f. A failed level makes scope null, which
    // ends the loop and leads to the restore below.
    scope = level && scope ? make(kQualName, scope, level) : level;
    if (!scope) break;
  }
  if (scope && check('E')) {
    Node* n = make(kQualName, scope, base_unresolved_name());
    if (n) return n;
  }
  // The substitution count is restored too, because template arguments on a level may have added
  // candidates. A depth failure is not undone: too_deep_ stays set, and the older form fails at
  // its next check.
  p_ = save_p;
  next_node_ = save_nodes;
  next_sub_ = save_subs;
  last_name_ = save_last;
  return nullptr;
}

// A simple id, "on" and an operator, or "dn" and a destructor's type.
Node* Parser::base_unresolved_name() {
  if (is_digit(peek())) return simple_id();
  if (peek() == 'o' && peek1() == 'n') {
    advance(2);
    Node* op = operator_name();
    if (op && peek() == 'I') op = make(kTemplate, op, template_args());
    return op;
  }
  if (peek() == 'd' && peek1() == 'n') {
    advance(2);
    Node* name = is_digit(peek()) ? simple_id() : type();
    if (!name) return nullptr;
    Node* n = alloc(kDtor);
    if (!n) return nullptr;
    n->u.xtor.name = name;
    // 0 marks a destructor named in an expression, as ctor_dtor_name() gives values from 1 to 5.
    n->u.xtor.which = 0;
    return n;
  }
  return nullptr;
}

// Like template arguments, an empty list is a node with null links, so callers can tell it from a
// failure. The terminator is consumed; it is 'E' or, for placement arguments, '_'.
Node* Parser::expression_list(int terminator) {
  if (check(terminator)) return make(kArgList, nullptr, nullptr);
  Node* list = nullptr;
  Node** tail = &list;
  for (;;) {
    Node* e = expression_1();
    if (!e) return nullptr;
    *tail = make(kArgList, e, nullptr);
    if (!*tail) return nullptr;
    tail = &(*tail)->u.s.right;
    if (check(terminator)) break;
  }
  return list;
}

// "Li5E" holds the type int and the text 5; "Lin5E" holds the same with kind kLiteralNeg, the 'n'
// left out of the text. After "L_Z" or "LZ" an encoding follows in place of a value.
Node* Parser::literal() {
  if (!check('L')) return nullptr;
  Node* ret;
  if (peek() == '_' || peek() == 'Z') {
    check('_');
    if (!check('Z')) return nullptr;
    ret = encoding(false);
  } else {
    Node* t = type();
    if (!t) return nullptr;
    int kind = check('n') ? kLiteralNeg : kLiteral;
    const char* s = p_;
    while (peek() != 'E') {
      if (peek() == 0) return nullptr;
      ++p_;
    }
    ret = make(kind, t, make_name(s, p_ - s));
  }
  if (!ret || !check('E')) return nullptr;
  return ret;
}

// Operands are passed to make() untested; the kinds built here need at least the left one, so a
// failed inner production yields null.
Node* Parser::special_name() {
  if (check('T')) {
    switch (next_char()) {
      case 'V':
        return make(kVtable, type(), nullptr);
      case 'T':
        return make(kVtt, type(), nullptr);
      case 'I':
        return make(kTypeinfo, type(), nullptr);
      case 'S':
        return make(kTypeinfoName, type(), nullptr);
      case 'F':
        return make(kTypeinfoFn, type(), nullptr);
      case 'J':
        return make(kJavaClass, type(), nullptr);
      case 'h':
        if (!call_offset('h')) return nullptr;
        return make(kThunk, encoding(false), nullptr);
      case 'v':
        if (!call_offset('v')) return nullptr;
        return make(kVirtualThunk, encoding(false), nullptr);
      case 'c':
        // A covariant thunk has two offsets, each with its own 'h' or 'v' tag, so 0 is passed to
        // have the tags read.
        if (!call_offset(0) || !call_offset(0)) return nullptr;
        return make(kCovariantThunk, encoding(false), nullptr);
      case 'C': {
        Node* derived = type();
        long offset = number();
        if (offset < 0 || !check('_')) return nullptr;
        Node* base = type();
        // The input gives the derived type first, but the node takes the base on the left. The
        // offset is checked and dropped; an overflow returns -1 and fails with the negative
        // values.
        return make(kConstructionVtable, base, derived);
      }
      case 'H':
        return make(kTlsInit, name(), nullptr);
      case 'W':
        return make(kTlsWrapper, name(), nullptr);
      case 'A':
        return make(kTemplateParamObject, template_arg(), nullptr);
      default:
        return nullptr;
    }
  }
  if (check('G')) {
    switch (next_char()) {
      case 'V':
        return make(kGuard, name(), nullptr);
      case 'R': {
        // Compilers end the sequence number with '_' ("_ZGR1r_",
        // "_ZGR1r0_"); older ones wrote neither.
        Node* nm = name();
        Node* n = make(kRefTemp, nm, make_number_node(kNumber, number()));
        check('_');
        return n;
      }
      case 'A':
        return make(kHiddenAlias, encoding(false), nullptr);
      case 'T':
        if (next_char() == 'n') return make(kNonTransactionClone, encoding(false), nullptr);
        return make(kTransactionClone, encoding(false), nullptr);
      case 'r':
        return java_resource();
      default:
        return nullptr;
    }
  }
  return nullptr;
}

Node* Parser::java_resource() {
  long len = number();
  if (len <= 1 || !check('_')) return nullptr;
  // The stated length includes the '_' just read, so "9_" leaves 8 characters. The count is of raw
  // input, which is why an escape takes 2 off it.
  --len;
  Node* result = nullptr;
  while (len > 0) {
    Node* piece;
    int c = peek();
    if (c == 0) return nullptr;
    // Escapes are "$S" for '/', "$_" for '.' and "$$" for '$'. One that would cross the stated
    // length is refused before it is read.
    if (c == '$') {
      int e = peek1();
      int ch;
      if (len < 2) return nullptr;
      if (e == 'S')
        ch = '/';
      else if (e == '_')
        ch = '.';
      else if (e == '$')
        ch = '$';
      else
        return nullptr;
      advance(2);
      len -= 2;
      piece = alloc(kCharacter);
      if (!piece) return nullptr;
      piece->u.character = ch;
    } else {
      const char* s = p_;
      // i ends at 1 or more, because len is positive and the current character is neither '$' nor
      // the end. Each round therefore uses up input and the loop finishes.
      long i = 0;
      while (i < len && s + i < end_ && s[i] != '$') ++i;
      piece = make_name(s, i);
      advance(i);
      len -= i;
      if (!piece) return nullptr;
    }
    result = result ? make(kCompoundName, result, piece) : piece;
    if (!result) return nullptr;
  }
  return make(kJavaResource, result, nullptr);
}

// Does this function name encode its return type? Templates do, unless
// they name a constructor, destructor or conversion operator.
static bool is_ctor_dtor_or_conversion(const Node* n) {
  while (n) {
    switch (n->kind) {
      case kQualName:
      case kLocalName:
        n = n->u.s.right;
        break;
      case kCtor:
      case kDtor:
      case kConversion:
        return true;
      default:
        return false;
    }
  }
  return false;
}

// For "1fIiEvv" the name is a template, so the first 'v' is the return type and the second the
// empty parameter list. For "1fv" it is not, and the 'v' is the parameter list. Member function
// qualifiers are looked through on the way down.
static bool has_return_type(const Node* n) {
  while (n) {
    switch (n->kind) {
      case kLocalName:
        n = n->u.s.right;
        break;
      case kTemplate:
        return !is_ctor_dtor_or_conversion(n->u.s.left);
      default:
        if (!is_member_fn_qual(n->kind)) return false;
        n = n->u.s.left;
        break;
    }
  }
  return false;
}

// Reads a function or data name, or a special name starting with 'G' or 'T'. A data name is
// returned as it is, without the kTypedName wrapper that a function gets.
Node* Parser::encoding(bool top_level) {
  if (too_deep()) return nullptr;
  int c = peek();
  if (c == 'G' || c == 'T') return special_name();
  Node* nm = name();
  if (!nm) return nullptr;
  c = peek();
  // A data object ends at 'E', at the end, or where a clone suffix
  // begins ("_ZL1x.lto_priv.0"): no parameter list can start with '.'.
  if (c == 0 || c == 'E' || c == '.') return nm;
  Node* ft = bare_function_type(has_return_type(nm));
  if (!ft) return nullptr;
  // ft was built just above and is not in the substitution table, so clearing its return type
  // affects this node alone.
  if (!top_level && nm->kind == kLocalName) ft->u.s.left = nullptr;
  return make(kTypedName, nm, ft);
}

// '.' lowercase-or-underscore run, then any '.' digits groups; or only
// the digit groups.
Node* Parser::clone_suffix(Node* enc) {
  const char* s = p_;
  const char* e = s;
  if (e[0] == '.' && (is_lower((unsigned char)e[1]) || e[1] == '_')) {
    e += 2;
    while (is_lower((unsigned char)*e) || *e == '_') ++e;
  }
  while (e[0] == '.' && is_digit((unsigned char)e[1])) {
    e += 2;
    while (is_digit((unsigned char)*e)) ++e;
  }
  advance(e - s);
  return make(kClone, enc, make_name(s, e - s));
}

// Accepts "_Z" plus an encoding, a global constructor or destructor key, or otherwise a bare type,
// so "i" alone parses as int. A caller that does not want plain words read as types has to filter
// them beforehand.
Node* Parser::top(const char* mangled) {
  Node* root;
  if (mangled[0] == '_' && mangled[1] == 'Z') {
    advance(2);
    root = encoding(true);
    while (root && peek() == '.' && (is_lower(peek1()) || peek1() == '_' || is_digit(peek1())))
      root = clone_suffix(root);
  } else if (strncmp(mangled, "_GLOBAL_", 8) == 0 &&
             (mangled[8] == '.' || mangled[8] == '_' || mangled[8] == '$') &&
             (mangled[9] == 'I' || mangled[9] == 'D') && mangled[10] == '_') {
    int kind = mangled[9] == 'I' ? kGlobalCtors : kGlobalDtors;
    advance(11);
    Node* keyed;
    if (peek() == '_' && peek1() == 'Z') {
      advance(2);
      keyed = encoding(false);
    } else {
      keyed = make_name(p_, end_ - p_);
    }
    root = make(kind, keyed, nullptr);
    // Whatever the keyed name left unread is dropped, so it does not trip the end check below.
    p_ = end_;
  } else {
    root = type();
  }
  // Input left over is a failure, not a partial result. The depth flag is tested as well, so a
  // tree finished after the floor was reached is still refused.
  if (p_ != end_ || too_deep_) return nullptr;
  return root;
}

}  // namespace

// mangled[len] must be NUL. The returned tree lives in nodes and its names point into mangled, so
// both must outlive it. A null root with the exhausted flag set means that one of the two arrays
// was too small at some point.
ParseResult parse(const char* mangled, size_t len, Node* nodes, int node_cap, Node** subs,
                  int sub_cap, StackFloor floor) {
  Parser parser(mangled, len, nodes, node_cap, subs, sub_cap, floor);
  Node* root = parser.top(mangled);
  return {root, parser.node_count(), parser.exhausted(), parser.param_refs(),
          parser.scope_pushers()};
}

}  // namespace demangle
}  // namespace __zarn_cxx
