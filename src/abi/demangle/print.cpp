// Prints a demangler tree as C++ declaration text. Declarators are written
// inside out: pointers, references, qualifiers, arrays, function types and
// member pointers wait on a stack of pending modifiers and are emitted
// after, around or inside the type they modify. All state lives in this
// frame; text leaves through the sink in chunks of at most 255 bytes.
#include <stdint.h>
#include <string.h>

#include "abi/demangle/demangle.h"

namespace __zarn_cxx {
namespace demangle {
namespace {

struct TemplateEntry {
  TemplateEntry* next;
  const Node* tmpl;
  // The lasting copy of this entry and (through it) of everything below
  // it, once one was made; a lasting copy points to itself.
  TemplateEntry* copy;
};

struct ModEntry {
  ModEntry* next;
  Node* mod;
  int printed;
  TemplateEntry* templates;
};

struct SavedScope {
  const Node* container;
  TemplateEntry* templates;
};

enum { kMaxDepth = 1024 };

inline bool is_lower(int c) { return c >= 'a' && c <= 'z'; }

class Printer {
 public:
  Printer(Node* base, int node_count, Sink sink, void* opaque, SavedScope* scopes, int scope_cap,
          TemplateEntry* copies, long copy_cap, StackFloor floor)
      : sink_(sink),
        opaque_(opaque),
        floor_(floor),
        base_(base),
        node_count_(node_count),
        scopes_(scopes),
        scope_cap_(scope_cap),
        copies_(copies),
        copy_cap_(copy_cap) {}

  int run(Node* root);

 private:
  // Output. The last character appended is the end of the buffer, or,
  // right after a flush, the one remembered then.
  __attribute__((always_inline)) void put(char c) {
    if (len_ == sizeof buf_ - 1) flush();
    buf_[len_++] = c;
  }
  char last() const { return len_ ? buf_[len_ - 1] : flushed_last_; }
  __attribute__((always_inline)) void put(const char* s, long n) {
    if (n <= 0) return;
    if ((size_t)n <= sizeof buf_ - 1 - len_ && n <= 32) {
      copy_short(buf_ + len_, s, (size_t)n);
      len_ += (size_t)n;
      return;
    }
    put_long(s, n);
  }
  // 1 to 32 bytes as two overlapping word-sized moves of the same width,
  // reading and writing only the n bytes (a name may end a page).
  __attribute__((always_inline)) static void copy_short(char* d, const char* s, size_t n) {
    if (n >= 16) {
      uint64_t a, b, c, e;
      memcpy(&a, s, 8);
      memcpy(&b, s + 8, 8);
      memcpy(&c, s + n - 16, 8);
      memcpy(&e, s + n - 8, 8);
      memcpy(d, &a, 8);
      memcpy(d + 8, &b, 8);
      memcpy(d + n - 16, &c, 8);
      memcpy(d + n - 8, &e, 8);
    } else if (n >= 8) {
      uint64_t a, b;
      memcpy(&a, s, 8);
      memcpy(&b, s + n - 8, 8);
      memcpy(d, &a, 8);
      memcpy(d + n - 8, &b, 8);
    } else if (n >= 4) {
      uint32_t a, b;
      memcpy(&a, s, 4);
      memcpy(&b, s + n - 4, 4);
      memcpy(d, &a, 4);
      memcpy(d + n - 4, &b, 4);
    } else {
      char a = s[0], b = s[n >> 1], c = s[n - 1];
      d[0] = a;
      d[n >> 1] = b;
      d[n - 1] = c;
    }
  }
  __attribute__((noinline)) void put_long(const char* s, long n) {
    // Whole runs while they fit; the buffer keeps one byte for the NUL.
    while ((size_t)n > sizeof buf_ - 1 - len_) {
      size_t room = sizeof buf_ - 1 - len_;
      memcpy(buf_ + len_, s, room);
      len_ += room;
      s += room;
      n -= (long)room;
      flush();
    }
    memcpy(buf_ + len_, s, (size_t)n);
    len_ += (size_t)n;
  }
  template <size_t N>
  __attribute__((always_inline)) void put(const char (&s)[N]) {
    put(s, (long)N - 1);
  }
  void put_number(long v);
  void flush();
  void fail() { error_ = true; }

  // Tree walking. Leaves (names and built-in types) cannot re-enter
  // themselves, so they print without the bookkeeping, in line.
  __attribute__((always_inline)) void p(Node* n) {
    if (n && depth_ <= kMaxDepth) {
      if (n->kind == kName || n->kind == kSubStd) {
        if (!error_) put(n->u.name.text, n->u.name.len);
        return;
      }
      if (n->kind == kBuiltin) {
        if (!error_) put(n->u.builtin->text, n->u.builtin->len);
        return;
      }
      if (n->kind == kQualName) {
        qual_name(n);
        return;
      }
    }
    p_node(n);
  }
  void qual_name(Node* n);
  void p_node(Node* n);
  void print_inner(Node* n);
  void modifier(Node* mod, Node* inner);
  void modifier_print(Node* mod);
  void modifier_list_print(ModEntry* mods, bool suffix);
  void function_type_print(Node* fn, ModEntry* mods);
  void array_type_print(Node* arr, ModEntry* mods);
  void typed_name(Node* n);
  void array_node(Node* n);
  void reference(Node* n);
  void conversion(Node* n);
  void local_entity(Node* entity);
  void expr_op(Node* op);
  void subexpr(Node* n);
  void unary(Node* n);
  void binary(Node* n);
  void trinary(Node* n);
  bool fold(Node* n);
  void literal(Node* n);
  void pack_expansion(Node* n);

  // Templates and packs.
  Node* lookup_template_argument(const Node* param);
  static Node* index_template_argument(Node* args, long i);
  Node* find_pack(const Node* n);
  Node* find_pack_1(const Node* n);
  static int pack_length(const Node* n);
  int args_length(const Node* n);
  const SavedScope* find_scope(const Node* container) const;
  void save_scope(const Node* container);

  char buf_[256];
  size_t len_ = 0;
  char flushed_last_ = 0;
  unsigned long flushes_ = 0;
  Sink sink_;
  void* opaque_;
  bool sink_stopped_ = false;
  bool error_ = false;
  StackFloor floor_;
  int depth_ = 0;
  TemplateEntry* templates_ = nullptr;
  ModEntry* modifiers_ = nullptr;
  const Node* current_template_ = nullptr;
  long pack_index_ = 0;
  int lambda_args_ = 0;

  Node* base_;
  int node_count_;
  SavedScope* scopes_;
  int scope_cap_;
  int next_scope_ = 0;
  TemplateEntry* copies_;
  long copy_cap_;
  long next_copy_ = 0;
  // Rarely touched: last.
  unsigned char visited_[kMaxNodes / 8];
};

void Printer::flush() {
  if (len_) flushed_last_ = buf_[len_ - 1];
  buf_[len_] = 0;
  if (!sink_stopped_ && !sink_(buf_, len_, opaque_)) {
    // The sink gave up (out of memory): stop producing text.
    sink_stopped_ = true;
    error_ = true;
  }
  len_ = 0;
  ++flushes_;
}

void Printer::put_number(long v) {
  char tmp[24];
  int i = sizeof tmp;
  unsigned long u = v < 0 ? 0UL - (unsigned long)v : (unsigned long)v;
  do {
    tmp[--i] = (char)('0' + u % 10);
    u /= 10;
  } while (u);
  if (v < 0) tmp[--i] = '-';
  put(tmp + i, (long)sizeof tmp - i);
}

int Printer::run(Node* root) {
  p(root);
  flush();
  return !error_;
}

__attribute__((noinline)) void Printer::p_node(Node* n) {
  if (!n || n->printing > 1 || depth_ > kMaxDepth || TESSEL_DM_STACK_HERE() < floor_) {
    fail();
    return;
  }
  // A node's printing count is also how often it is on the current path
  // from the root, which is what reference resolution asks about.
  ++n->printing;
  ++depth_;
  print_inner(n);
  --n->printing;
  --depth_;
}

// The commonest node, a name qualified by a name, holds nothing that can
// re-enter it either.
__attribute__((noinline)) void Printer::qual_name(Node* n) {
  const Node* scope = n->u.s.left;
  const Node* entity = n->u.s.right;
  if (entity->kind != kName || (scope->kind != kName && scope->kind != kSubStd)) {
    p_node(n);
    return;
  }
  if (error_) return;
  put(scope->u.name.text, scope->u.name.len);
  put("::");
  put(entity->u.name.text, entity->u.name.len);
}

Node* Printer::index_template_argument(Node* args, long i) {
  if (i < 0) return args;
  Node* a = args;
  for (; a; a = a->u.s.right) {
    if (a->kind != kTemplateArgList) return nullptr;
    if (i <= 0) break;
    --i;
  }
  if (i != 0 || !a) return nullptr;
  return a->u.s.left;
}

Node* Printer::lookup_template_argument(const Node* param) {
  if (!templates_) {
    fail();
    return nullptr;
  }
  return index_template_argument(templates_->tmpl->u.s.right, param->u.number);
}

Node* Printer::find_pack(const Node* n) {
  // A subtree can be shared many times; the search result for a node is
  // the same on every visit, so each node is searched once.
  memset(visited_, 0, (size_t)(node_count_ + 7) / 8);
  return find_pack_1(n);
}

Node* Printer::find_pack_1(const Node* n) {
  if (TESSEL_DM_STACK_HERE() < floor_) {
    fail();
    return nullptr;
  }
  while (n) {
    long idx = n - base_;
    if (idx >= 0 && idx < node_count_) {
      if (visited_[idx >> 3] & (1u << (idx & 7))) return nullptr;
      visited_[idx >> 3] |= (unsigned char)(1u << (idx & 7));
    }
    switch (n->kind) {
      case kTemplateParam: {
        // A lambda's parameters are its own "auto" ones, not arguments
        // of the templates around it: no pack to expand there.
        if (lambda_args_) return nullptr;
        Node* a = lookup_template_argument(n);
        return a && a->kind == kTemplateArgList ? a : nullptr;
      }
      case kPackExpansion:
      case kLambda:
      case kName:
      case kAbiTag:
      case kOperator:
      case kBuiltin:
      case kSubStd:
      case kCharacter:
      case kFunctionParam:
      case kUnnamedType:
      case kFixedType:
      case kDefaultArg:
      case kNumber:
        return nullptr;
      case kVendorOperator:
        n = n->u.vendor_op.name;
        break;
      case kCtor:
      case kDtor:
        n = n->u.xtor.name;
        break;
      default: {
        Node* a = find_pack_1(n->u.s.left);
        if (a) return a;
        n = n->u.s.right;
        break;
      }
    }
  }
  return nullptr;
}

int Printer::pack_length(const Node* n) {
  int count = 0;
  while (n && n->kind == kTemplateArgList && n->u.s.left) {
    ++count;
    n = n->u.s.right;
  }
  return count;
}

int Printer::args_length(const Node* n) {
  int count = 0;
  for (; n && n->kind == kTemplateArgList; n = n->u.s.right) {
    const Node* elt = n->u.s.left;
    if (!elt) break;
    if (elt->kind == kPackExpansion)
      count += pack_length(find_pack(elt->u.s.left));
    else
      ++count;
  }
  return count;
}

const SavedScope* Printer::find_scope(const Node* container) const {
  for (int i = 0; i < next_scope_; ++i)
    if (scopes_[i].container == container) return &scopes_[i];
  return nullptr;
}

void Printer::save_scope(const Node* container) {
  if (next_scope_ >= scope_cap_) {
    fail();
    return;
  }
  SavedScope* scope = &scopes_[next_scope_++];
  scope->container = container;
  TemplateEntry** link = &scope->templates;
  for (TemplateEntry* src = templates_; src; src = src->next) {
    if (src->copy) {
      *link = src->copy;
      return;
    }
    if (next_copy_ >= copy_cap_) {
      fail();
      *link = nullptr;
      return;
    }
    TemplateEntry* dst = &copies_[next_copy_++];
    dst->tmpl = src->tmpl;
    dst->copy = dst;
    src->copy = dst;
    *link = dst;
    link = &dst->next;
  }
  *link = nullptr;
}

void Printer::modifier(Node* mod, Node* inner) {
  ModEntry e = {modifiers_, mod, 0, templates_};
  modifiers_ = &e;
  p(inner);
  if (!e.printed) modifier_print(mod);
  modifiers_ = e.next;
}

void Printer::modifier_print(Node* mod) {
  switch (mod->kind) {
    case kRestrict:
    case kRestrictThis:
      put(" restrict");
      return;
    case kVolatile:
    case kVolatileThis:
      put(" volatile");
      return;
    case kConst:
    case kConstThis:
      put(" const");
      return;
    case kRefThis:
      put(" &");
      return;
    case kRvalueRefThis:
      put(" &&");
      return;
    case kReference:
      put('&');
      return;
    case kRvalueReference:
      put("&&");
      return;
    case kTransactionSafe:
      put(" transaction_safe");
      return;
    case kNoexcept:
      put(" noexcept");
      if (mod->u.s.right) {
        put('(');
        p(mod->u.s.right);
        put(')');
      }
      return;
    case kThrowSpec:
      put(" throw");
      if (mod->u.s.right) {
        put('(');
        p(mod->u.s.right);
        put(')');
      }
      return;
    case kVendorQual:
      put(' ');
      p(mod->u.s.right);
      return;
    case kPointer:
      put('*');
      return;
    case kComplex:
      put("complex ");
      return;
    case kImaginary:
      put("imaginary ");
      return;
    case kPtrMem:
      if (last() != '(') put(' ');
      p(mod->u.s.left);
      put("::*");
      return;
    case kVectorType:
      put(" __vector(");
      p(mod->u.s.left);
      put(')');
      return;
    case kTypedName:
      p(mod->u.s.left);
      return;
    default:
      p(mod);
      return;
  }
}

__attribute__((noinline)) void Printer::modifier_list_print(ModEntry* mods, bool suffix) {
  for (; mods && !error_; mods = mods->next) {
    if (mods->printed || (!suffix && is_member_fn_qual(mods->mod->kind))) continue;
    mods->printed = 1;
    TemplateEntry* hold = templates_;
    templates_ = mods->templates;
    Node* mod = mods->mod;
    if (mod->kind == kFunctionType) {
      function_type_print(mod, mods->next);
      templates_ = hold;
      return;
    }
    if (mod->kind == kArrayType) {
      array_type_print(mod, mods->next);
      templates_ = hold;
      return;
    }
    if (mod->kind == kLocalName) {
      // Its qualifiers were pulled onto the stack already; the enclosing
      // function must not see the pending modifiers.
      ModEntry* hold_mods = modifiers_;
      modifiers_ = nullptr;
      p(mod->u.s.left);
      modifiers_ = hold_mods;
      put("::");
      Node* entity = mod->u.s.right;
      if (entity->kind == kDefaultArg) {
        put("{default arg#");
        put_number(entity->u.unary_num.num + 1);
        put("}::");
        entity = entity->u.unary_num.sub;
      }
      while (entity && is_member_fn_qual(entity->kind)) entity = entity->u.s.left;
      p(entity);
      templates_ = hold;
      return;
    }
    modifier_print(mod);
    templates_ = hold;
  }
}

__attribute__((noinline)) void Printer::function_type_print(Node* fn, ModEntry* mods) {
  bool need_paren = false, need_space = false;
  for (ModEntry* m = mods; m && !m->printed; m = m->next) {
    switch (m->mod->kind) {
      case kPointer:
      case kReference:
      case kRvalueReference:
        need_paren = true;
        break;
      case kRestrict:
      case kVolatile:
      case kConst:
      case kVendorQual:
      case kComplex:
      case kImaginary:
      case kPtrMem:
        need_paren = need_space = true;
        break;
      default:
        break;
    }
    if (need_paren) break;
  }
  if (need_paren) {
    if (!need_space && last() != '(' && last() != '*') need_space = true;
    if (need_space && last() != ' ') put(' ');
    put('(');
  }
  ModEntry* hold = modifiers_;
  modifiers_ = nullptr;
  modifier_list_print(mods, false);
  if (need_paren) put(')');
  put('(');
  if (fn->u.s.right) p(fn->u.s.right);
  put(')');
  modifier_list_print(mods, true);
  modifiers_ = hold;
}

__attribute__((noinline)) void Printer::array_type_print(Node* arr, ModEntry* mods) {
  bool need_space = true;
  if (mods) {
    bool need_paren = false;
    for (ModEntry* m = mods; m; m = m->next) {
      if (m->printed) continue;
      if (m->mod->kind == kArrayType) {
        need_space = false;
      } else {
        need_paren = true;
        need_space = true;
      }
      break;
    }
    if (need_paren) put(" (");
    modifier_list_print(mods, false);
    if (need_paren) put(')');
  }
  if (need_space) put(' ');
  put('[');
  if (arr->u.s.left) p(arr->u.s.left);
  put(']');
}

__attribute__((noinline)) void Printer::typed_name(Node* dc) {
  ModEntry* hold_mods = modifiers_;
  modifiers_ = nullptr;
  ModEntry entries[4];
  unsigned i = 0;
  Node* name = dc->u.s.left;
  while (name) {
    if (i >= 4) {
      fail();
      modifiers_ = hold_mods;
      return;
    }
    entries[i] = {modifiers_, name, 0, templates_};
    modifiers_ = &entries[i];
    ++i;
    if (!is_member_fn_qual(name->kind)) break;
    name = name->u.s.left;
  }
  if (!name) {
    fail();
    modifiers_ = hold_mods;
    return;
  }
  // A class local to a function: qualifiers on the entity apply to the
  // whole name and go directly below the local-name entry.
  if (name->kind == kLocalName) {
    Node* entity = name->u.s.right;
    if (entity->kind == kDefaultArg) entity = entity->u.unary_num.sub;
    while (entity && is_member_fn_qual(entity->kind)) {
      if (i >= 4) {
        fail();
        modifiers_ = hold_mods;
        return;
      }
      entries[i] = entries[i - 1];
      entries[i].next = &entries[i - 1];
      modifiers_ = &entries[i];
      entries[i - 1].mod = entity;
      entries[i - 1].printed = 0;
      entries[i - 1].templates = templates_;
      ++i;
      entity = entity->u.s.left;
    }
    if (!entity) {
      fail();
      modifiers_ = hold_mods;
      return;
    }
    name = entity;
  }
  TemplateEntry tmpl;
  bool is_template = name->kind == kTemplate;
  if (is_template) {
    tmpl.next = templates_;
    tmpl.tmpl = name;
    tmpl.copy = nullptr;
    templates_ = &tmpl;
  }
  p(dc->u.s.right);
  if (is_template) templates_ = tmpl.next;
  while (i > 0) {
    --i;
    if (!entries[i].printed) {
      put(' ');
      modifier_print(entries[i].mod);
    }
  }
  modifiers_ = hold_mods;
}

__attribute__((noinline)) void Printer::array_node(Node* dc) {
  ModEntry entries[4];
  ModEntry* hold = modifiers_;
  entries[0] = {hold, dc, 0, templates_};
  modifiers_ = &entries[0];
  unsigned i = 1;
  // Qualifiers pending on the array apply to its elements.
  for (ModEntry* m = hold;
       m && (m->mod->kind == kRestrict || m->mod->kind == kVolatile || m->mod->kind == kConst);
       m = m->next) {
    if (m->printed) continue;
    if (i >= 4) {
      fail();
      modifiers_ = hold;
      return;
    }
    entries[i] = *m;
    entries[i].next = modifiers_;
    modifiers_ = &entries[i];
    m->printed = 1;
    ++i;
  }
  p(dc->u.s.right);
  modifiers_ = hold;
  if (entries[0].printed) return;
  while (i > 1) {
    --i;
    modifier_print(entries[i].mod);
  }
  array_type_print(dc, modifiers_);
}

__attribute__((noinline)) void Printer::reference(Node* dc) {
  Node* sub = dc->u.s.left;
  Node* inner = nullptr;
  if (!lambda_args_ && sub->kind == kTemplateParam) {
    // The same T& node can be reached again through a substitution in a
    // different template scope; resolve it in the scope of its first use.
    TemplateEntry* hold = templates_;
    const SavedScope* scope = find_scope(sub);
    if (!scope) {
      save_scope(sub);
      if (error_) return;
    } else if (sub->printing == 0 && dc->printing < 2) {
      // Neither the parameter nor this reference (below the current
      // level) is being printed: we were reached through a substitution.
      templates_ = scope->templates;
    }
    Node* a = lookup_template_argument(sub);
    if (a && a->kind == kTemplateArgList) a = index_template_argument(a, pack_index_);
    templates_ = hold;
    if (!a) {
      fail();
      return;
    }
    sub = a;
  }
  // Reference collapsing: & & is &, && && is &&, any mix is &.
  if (sub->kind == kReference || sub->kind == dc->kind)
    dc = sub;
  else if (sub->kind == kRvalueReference)
    inner = sub->u.s.left;
  modifier(dc, inner ? inner : dc->u.s.left);
}

__attribute__((noinline)) void Printer::conversion(Node* dc) {
  TemplateEntry tmpl;
  bool pushed = current_template_ != nullptr;
  if (pushed) {
    tmpl.next = templates_;
    tmpl.tmpl = current_template_;
    tmpl.copy = nullptr;
    templates_ = &tmpl;
  }
  Node* t = dc->u.s.left;
  if (t->kind != kTemplate) {
    p(t);
    if (pushed) templates_ = tmpl.next;
    return;
  }
  p(t->u.s.left);
  // The operator's own template arguments are outside the enclosing
  // template's scope.
  if (pushed) templates_ = tmpl.next;
  if (last() == '<') put(' ');
  put('<');
  p(t->u.s.right);
  if (last() == '>') put(' ');
  put('>');
}

void Printer::expr_op(Node* op) {
  if (op->kind == kOperator)
    put(op->u.op->text, op->u.op->len);
  else
    p(op);
}

void Printer::subexpr(Node* n) {
  if (!n) {
    fail();
    return;
  }
  bool simple = n->kind == kName || n->kind == kQualName || n->kind == kInitializerList ||
                n->kind == kFunctionParam;
  if (!simple) put('(');
  p(n);
  if (!simple) put(')');
}

static bool code_is(const Node* op, char a, char b) {
  return op->kind == kOperator && op->u.op->code[0] == a && op->u.op->code[1] == b;
}

__attribute__((noinline)) void Printer::unary(Node* dc) {
  Node* op = dc->u.s.left;
  Node* operand = dc->u.s.right;
  if (op->kind == kOperator) {
    // &f names the function, not a call.
    if (code_is(op, 'a', 'd') && operand->kind == kTypedName &&
        operand->u.s.left->kind == kQualName && operand->u.s.right &&
        operand->u.s.right->kind == kFunctionType)
      operand = operand->u.s.left;
    if (operand->kind == kBinaryArgs) {  // postfix ++ / --
      subexpr(operand->u.s.left);
      expr_op(op);
      return;
    }
  }
  if (code_is(op, 's', 'Z')) {
    put_number(pack_length(find_pack(operand)));
    return;
  }
  if (code_is(op, 's', 'P')) {
    put_number(args_length(operand));
    return;
  }
  if (op->kind == kCast) {
    put('(');
    p(op->u.s.left);
    put(')');
  } else {
    expr_op(op);
  }
  if (code_is(op, 'g', 's')) {
    p(operand);
  } else if (code_is(op, 's', 't') || code_is(op, 'a', 't')) {
    put('(');
    p(operand);
    put(')');
  } else {
    subexpr(operand);
  }
}

bool Printer::fold(Node* dc) {
  Node* op = dc->u.s.left;
  if (op->kind != kOperator || op->u.op->code[0] != 'f') return false;
  Node* ops = dc->u.s.right;
  Node* inner_op = ops->u.s.left;
  Node* op1 = ops->u.s.right;
  Node* op2 = nullptr;
  if (op1 && op1->kind == kTrinaryArg2) {
    op2 = op1->u.s.right;
    op1 = op1->u.s.left;
  }
  long hold = pack_index_;
  pack_index_ = -1;  // the whole pack
  switch (op->u.op->code[1]) {
    case 'l':
      put("(...");
      expr_op(inner_op);
      subexpr(op1);
      put(')');
      break;
    case 'r':
      put('(');
      subexpr(op1);
      expr_op(inner_op);
      put("...)");
      break;
    default:  // 'L', 'R'
      put('(');
      subexpr(op1);
      expr_op(inner_op);
      put("...");
      expr_op(inner_op);
      subexpr(op2);
      put(')');
      break;
  }
  pack_index_ = hold;
  return true;
}

__attribute__((noinline)) void Printer::binary(Node* dc) {
  Node* op = dc->u.s.left;
  Node* args = dc->u.s.right;
  if (args->kind != kBinaryArgs || op->kind != kOperator) {
    fail();
    return;
  }
  if (code_is(op, 'd', 'c') || code_is(op, 's', 'c') || code_is(op, 'c', 'c') ||
      code_is(op, 'r', 'c')) {
    expr_op(op);
    put('<');
    p(args->u.s.left);
    put(">(");
    p(args->u.s.right);
    put(')');
    return;
  }
  if (fold(dc)) return;
  // Parenthesised so the '>' cannot end a template argument list.
  bool gt = op->u.op->len == 1 && op->u.op->text[0] == '>';
  if (gt) put('(');
  Node* left = args->u.s.left;
  if (code_is(op, 'c', 'l') && left->kind == kTypedName) {
    if (!left->u.s.right || left->u.s.right->kind != kFunctionType) fail();
    subexpr(left->u.s.left);
  } else {
    subexpr(left);
  }
  if (code_is(op, 'i', 'x')) {
    put('[');
    p(args->u.s.right);
    put(']');
  } else {
    if (!code_is(op, 'c', 'l')) expr_op(op);
    subexpr(args->u.s.right);
  }
  if (gt) put(')');
}

__attribute__((noinline)) void Printer::trinary(Node* dc) {
  Node* op = dc->u.s.left;
  Node* arg1 = dc->u.s.right;
  if (op->kind != kOperator || arg1->kind != kTrinaryArg1 ||
      arg1->u.s.right->kind != kTrinaryArg2) {
    fail();
    return;
  }
  if (fold(dc)) return;
  Node* first = arg1->u.s.left;
  Node* second = arg1->u.s.right->u.s.left;
  Node* third = arg1->u.s.right->u.s.right;
  if (code_is(op, 'q', 'u')) {
    subexpr(first);
    expr_op(op);
    subexpr(second);
    put(" : ");
    subexpr(third);
    return;
  }
  put("new ");
  if (first->kind == kArgList && first->u.s.left) {
    subexpr(first);
    put(' ');
  }
  p(second);
  if (third) subexpr(third);
}

__attribute__((noinline)) void Printer::literal(Node* dc) {
  Node* type = dc->u.s.left;
  Node* value = dc->u.s.right;
  bool negative = dc->kind == kLiteralNeg;
  PrintClass pc = kPrintDefault;
  if (type->kind == kBuiltin) {
    pc = type->u.builtin->print;
    switch (pc) {
      case kPrintInt:
      case kPrintUnsigned:
      case kPrintLong:
      case kPrintUnsignedLong:
      case kPrintLongLong:
      case kPrintUnsignedLongLong:
        if (value->kind == kName) {
          if (negative) put('-');
          p(value);
          switch (pc) {
            case kPrintUnsigned:
              put('u');
              break;
            case kPrintLong:
              put('l');
              break;
            case kPrintUnsignedLong:
              put("ul");
              break;
            case kPrintLongLong:
              put("ll");
              break;
            case kPrintUnsignedLongLong:
              put("ull");
              break;
            default:
              break;
          }
          return;
        }
        break;
      case kPrintBool:
        if (value->kind == kName && value->u.name.len == 1 && !negative) {
          if (value->u.name.text[0] == '0') {
            put("false");
            return;
          }
          if (value->u.name.text[0] == '1') {
            put("true");
            return;
          }
        }
        break;
      default:
        break;
    }
  }
  put('(');
  p(type);
  put(')');
  if (negative) put('-');
  if (pc == kPrintFloat) put('[');
  p(value);
  if (pc == kPrintFloat) put(']');
}

__attribute__((noinline)) void Printer::pack_expansion(Node* dc) {
  Node* operand = dc->u.s.left;
  Node* pack = find_pack(operand);
  if (!pack) {
    // Only function parameter packs are involved: show the pattern.
    subexpr(operand);
    put("...");
    return;
  }
  int len = pack_length(pack);
  for (int i = 0; i < len; ++i) {
    pack_index_ = i;
    p(operand);
    if (i < len - 1) put(", ");
  }
}

__attribute__((always_inline)) inline void Printer::print_inner(Node* dc) {
  if (error_) return;
  switch (dc->kind) {
    case kName:
      put(dc->u.name.text, dc->u.name.len);
      return;
    case kAbiTag:
      p(dc->u.s.left);
      put("[abi:");
      p(dc->u.s.right);
      put(']');
      return;
    case kQualName:
    case kLocalName: {
      p(dc->u.s.left);
      put("::");
      Node* entity = dc->u.s.right;
      if (entity->kind == kDefaultArg) {
        put("{default arg#");
        put_number(entity->u.unary_num.num + 1);
        put("}::");
        entity = entity->u.unary_num.sub;
      }
      p(entity);
      return;
    }
    case kTypedName:
      typed_name(dc);
      return;
    case kTemplate: {
      const Node* hold_current = current_template_;
      current_template_ = dc;
      // Arguments are printed as written: pending modifiers belong to
      // the whole template-id, not to its parts.
      ModEntry* hold_mods = modifiers_;
      modifiers_ = nullptr;
      p(dc->u.s.left);
      if (last() == '<') put(' ');
      put('<');
      p(dc->u.s.right);
      if (last() == '>') put(' ');
      put('>');
      modifiers_ = hold_mods;
      current_template_ = hold_current;
      return;
    }
    case kTemplateParam: {
      if (lambda_args_) {
        put("auto:");
        put_number(dc->u.number + 1);
        return;
      }
      Node* a = lookup_template_argument(dc);
      if (a && a->kind == kTemplateArgList) a = index_template_argument(a, pack_index_);
      if (!a) {
        fail();
        return;
      }
      // The argument may refer to parameters of an outer template.
      TemplateEntry* hold = templates_;
      templates_ = hold->next;
      p(a);
      templates_ = hold;
      return;
    }
    case kFunctionParam:
      if (dc->u.number == 0) {
        put("this");
      } else {
        put("{parm#");
        put_number(dc->u.number);
        put('}');
      }
      return;
    case kCtor:
      p(dc->u.xtor.name);
      return;
    case kDtor:
      put('~');
      p(dc->u.xtor.name);
      return;
    case kVtable:
      put("vtable for ");
      p(dc->u.s.left);
      return;
    case kVtt:
      put("VTT for ");
      p(dc->u.s.left);
      return;
    case kConstructionVtable:
      put("construction vtable for ");
      p(dc->u.s.left);
      put("-in-");
      p(dc->u.s.right);
      return;
    case kTypeinfo:
      put("typeinfo for ");
      p(dc->u.s.left);
      return;
    case kTypeinfoName:
      put("typeinfo name for ");
      p(dc->u.s.left);
      return;
    case kTypeinfoFn:
      put("typeinfo fn for ");
      p(dc->u.s.left);
      return;
    case kThunk:
      put("non-virtual thunk to ");
      p(dc->u.s.left);
      return;
    case kVirtualThunk:
      put("virtual thunk to ");
      p(dc->u.s.left);
      return;
    case kCovariantThunk:
      put("covariant return thunk to ");
      p(dc->u.s.left);
      return;
    case kJavaClass:
      put("java Class for ");
      p(dc->u.s.left);
      return;
    case kGuard:
      put("guard variable for ");
      p(dc->u.s.left);
      return;
    case kTlsInit:
      put("TLS init function for ");
      p(dc->u.s.left);
      return;
    case kTlsWrapper:
      put("TLS wrapper function for ");
      p(dc->u.s.left);
      return;
    case kRefTemp:
      put("reference temporary #");
      p(dc->u.s.right);
      put(" for ");
      p(dc->u.s.left);
      return;
    case kHiddenAlias:
      put("hidden alias for ");
      p(dc->u.s.left);
      return;
    case kSubStd:
      put(dc->u.name.text, dc->u.name.len);
      return;
    case kRestrict:
    case kVolatile:
    case kConst:
      // Arrays can push the same qualifier twice; print it once.
      for (ModEntry* m = modifiers_; m; m = m->next) {
        if (m->printed) continue;
        if (m->mod->kind != kRestrict && m->mod->kind != kVolatile && m->mod->kind != kConst) break;
        if (m->mod->kind == dc->kind) {
          p(dc->u.s.left);
          return;
        }
      }
      modifier(dc, dc->u.s.left);
      return;
    case kRestrictThis:
    case kVolatileThis:
    case kConstThis:
    case kRefThis:
    case kRvalueRefThis:
    case kVendorQual:
    case kPointer:
    case kComplex:
    case kImaginary:
    case kTransactionSafe:
    case kNoexcept:
    case kThrowSpec:
      modifier(dc, dc->u.s.left);
      return;
    case kReference:
    case kRvalueReference:
      reference(dc);
      return;
    case kBuiltin:
      put(dc->u.builtin->text, dc->u.builtin->len);
      return;
    case kVendorType:
      p(dc->u.s.left);
      return;
    case kFunctionType: {
      if (dc->u.s.left) {
        // The return type may hold a declarator that swallows us.
        ModEntry e = {modifiers_, dc, 0, templates_};
        modifiers_ = &e;
        p(dc->u.s.left);
        modifiers_ = e.next;
        if (e.printed) return;
        put(' ');
      }
      function_type_print(dc, modifiers_);
      return;
    }
    case kArrayType:
      array_node(dc);
      return;
    case kPtrMem:
    case kVectorType: {
      ModEntry e = {modifiers_, dc, 0, templates_};
      modifiers_ = &e;
      p(dc->u.s.right);
      if (!e.printed) modifier_print(dc);
      modifiers_ = e.next;
      return;
    }
    case kFixedType: {
      if (dc->u.fixed.sat) put("_Sat ");
      const Node* len = dc->u.fixed.length;
      if (!(len->kind == kBuiltin && len->u.builtin->text[0] == 'i' && len->u.builtin->len == 3)) {
        p(dc->u.fixed.length);
        put(' ');
      }
      put(dc->u.fixed.accum ? "_Accum" : "_Fract");
      return;
    }
    case kArgList:
    case kTemplateArgList: {
      // Along the list in a loop: a long list costs no stack. Empty packs
      // at the end print nothing, and the separators before them are taken
      // back while still in the buffer (so the last character is again the
      // one before them).
      if (dc->u.s.left) p(dc->u.s.left);
      size_t empty_from = 0;
      unsigned long empty_flushes = 0;
      bool empty_run = false;
      for (Node* e = dc->u.s.right; e && !error_; e = e->u.s.right) {
        if (e->kind != dc->kind) {
          fail();
          break;
        }
        if (len_ >= sizeof buf_ - 2) flush();
        const size_t before = len_;
        put(", ");
        const size_t len = len_;
        const unsigned long flushes = flushes_;
        if (e->u.s.left) p(e->u.s.left);
        if (flushes_ != flushes || len_ != len) {
          empty_run = false;
        } else if (!empty_run || empty_flushes != flushes_) {
          empty_run = true;
          empty_from = before;
          empty_flushes = flushes_;
        }
      }
      if (empty_run && empty_flushes == flushes_) len_ = empty_from;
      return;
    }
    case kTemplateParamObject:
      put("template parameter object for ");
      p(dc->u.s.left);
      return;
    case kInitializerList:
      if (dc->u.s.left) p(dc->u.s.left);
      put('{');
      p(dc->u.s.right);
      put('}');
      return;
    case kOperator: {
      const OperatorRow* op = dc->u.op;
      int len = op->len;
      put("operator");
      if (is_lower((unsigned char)op->text[0])) put(' ');
      if (op->text[len - 1] == ' ') --len;
      put(op->text, len);
      return;
    }
    case kVendorOperator:
      put("operator ");
      p(dc->u.vendor_op.name);
      return;
    case kConversion:
      put("operator ");
      conversion(dc);
      return;
    case kNullary:
      expr_op(dc->u.s.left);
      return;
    case kUnary:
      unary(dc);
      return;
    case kBinary:
      binary(dc);
      return;
    case kTrinary:
      trinary(dc);
      return;
    case kLiteral:
    case kLiteralNeg:
      literal(dc);
      return;
    case kJavaResource:
      put("java resource ");
      p(dc->u.s.left);
      return;
    case kCompoundName:
      p(dc->u.s.left);
      p(dc->u.s.right);
      return;
    case kCharacter:
      put((char)dc->u.character);
      return;
    case kNumber:
      put_number(dc->u.number);
      return;
    case kDecltype:
      put("decltype (");
      p(dc->u.s.left);
      put(')');
      return;
    case kGlobalCtors:
      put("global constructors keyed to ");
      p(dc->u.s.left);
      return;
    case kGlobalDtors:
      put("global destructors keyed to ");
      p(dc->u.s.left);
      return;
    case kLambda:
      put("{lambda(");
      // Generic lambdas' auto parameters are template parameters.
      ++lambda_args_;
      p(dc->u.unary_num.sub);
      --lambda_args_;
      put(")#");
      put_number(dc->u.unary_num.num + 1);
      put('}');
      return;
    case kUnnamedType:
      put("{unnamed type#");
      put_number(dc->u.number + 1);
      put('}');
      return;
    case kTransactionClone:
      put("transaction clone for ");
      p(dc->u.s.left);
      return;
    case kNonTransactionClone:
      put("non-transaction clone for ");
      p(dc->u.s.left);
      return;
    case kPackExpansion:
      pack_expansion(dc);
      return;
    case kClone:
      p(dc->u.s.left);
      put(" [clone ");
      p(dc->u.s.right);
      put(']');
      return;
    default:
      // Casts, argument pairs and default-argument scopes print only
      // through their parents.
      fail();
      return;
  }
}

}  // namespace

// The saved-scope and copied-template arrays are sized from the tree.
// A scope is saved once per template parameter under a reference, so one
// per such reference node suffices. Saving a scope copies the template
// stack's entries pushed since the last copy; those are pushed by typed
// names and conversion operators being printed, each at most twice on the
// current path, so one save copies at most twice their number. The parser
// counts both as it makes the nodes, which keeps this linear however often
// shared subtrees are reached.
int print(const ParseResult& tree, Node* nodes, Sink sink, void* opaque, StackFloor floor) {
  long refs = tree.param_refs, pushers = tree.scope_pushers;
  long scope_cap = refs ? refs : 1;
  long copy_cap = refs && pushers ? 2 * refs * pushers : 1;
  Scratch<SavedScope, 4> scope_store;
  Scratch<TemplateEntry, 8> copy_store;
  SavedScope* scopes = scope_store.get((size_t)scope_cap);
  TemplateEntry* copies = copy_store.get((size_t)copy_cap);
  int ok = -1;
  if (scopes && copies) {
    Printer printer(nodes, tree.node_count, sink, opaque, scopes, (int)scope_cap, copies, copy_cap,
                    floor);
    ok = printer.run(tree.root);
  }
  scope_store.release();
  copy_store.release();
  return ok;
}

}  // namespace demangle
}  // namespace __zarn_cxx
