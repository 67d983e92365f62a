// Private interface of the demangler: the node model shared by the parser
// and the printer, and the callback-driven core that __cxa_demangle wraps.
#ifndef TESSEL_SRC_ABI_DEMANGLE_DEMANGLE_H
#define TESSEL_SRC_ABI_DEMANGLE_DEMANGLE_H

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#define TESSEL_DM_HIDDEN __attribute__((__visibility__("hidden")))

namespace __zarn_cxx {
namespace demangle {

// Node kinds. The numbering is part of the design (several rules below
// test ranges), so keep it dense and in this order.
enum Kind {
  kName = 0,
  kQualName,
  kLocalName,
  kTypedName,
  kTemplate,
  kTemplateParam,
  kFunctionParam,
  kCtor,
  kDtor,
  kVtable,
  kVtt,  // 10
  kConstructionVtable,
  kTypeinfo,
  kTypeinfoName,
  kTypeinfoFn,
  kThunk,
  kVirtualThunk,
  kCovariantThunk,
  kJavaClass,
  kGuard,
  kTlsInit,  // 20
  kTlsWrapper,
  kRefTemp,
  kHiddenAlias,
  kSubStd,
  kRestrict,
  kVolatile,
  kConst,
  kRestrictThis,
  kVolatileThis,
  kConstThis,  // 30
  kRefThis,
  kRvalueRefThis,
  kVendorQual,
  kPointer,
  kReference,
  kRvalueReference,
  kComplex,
  kImaginary,
  kBuiltin,
  kVendorType,  // 40
  kFunctionType,
  kArrayType,
  kPtrMem,
  kFixedType,
  kVectorType,
  kArgList,
  kTemplateArgList,
  kTemplateParamObject,
  kInitializerList,
  kOperator,  // 50
  kVendorOperator,
  kCast,
  kConversion,
  kNullary,
  kUnary,
  kBinary,
  kBinaryArgs,
  kTrinary,
  kTrinaryArg1,
  kTrinaryArg2,  // 60
  kLiteral,
  kLiteralNeg,
  kJavaResource,
  kCompoundName,
  kCharacter,
  kNumber,
  kDecltype,
  kGlobalCtors,
  kGlobalDtors,
  kLambda,  // 70
  kDefaultArg,
  kUnnamedType,
  kTransactionClone,
  kNonTransactionClone,
  kPackExpansion,
  kAbiTag,
  kTransactionSafe,
  kClone,
  kNoexcept,
  kThrowSpec,  // 80
  kKindCount
};

// How a literal of a built-in type prints.
enum PrintClass {
  kPrintDefault,
  kPrintInt,
  kPrintUnsigned,
  kPrintLong,
  kPrintUnsignedLong,
  kPrintLongLong,
  kPrintUnsignedLongLong,
  kPrintBool,
  kPrintFloat,
  kPrintVoid
};

struct BuiltinRow {
  const char* text;
  int len;
  PrintClass print;
};

struct OperatorRow {
  char code[2];
  const char* text;
  int len;
  int arity;
};

// One tree node, 24 bytes on LP64. Which union member is live is fixed
// by the kind; the generic left/right pair is only read for kinds whose
// operands are nodes.
struct Node {
  int kind;
  int printing;  // nesting count while the printer is inside this node
  union {
    struct {
      Node* left;
      Node* right;
    } s;
    struct {
      const char* text;
      long len;
    } name;  // kName, kSubStd
    const BuiltinRow* builtin;
    const OperatorRow* op;
    long number;  // kTemplateParam, kFunctionParam, kNumber, kUnnamedType
    struct {
      Node* name;
      int which;
    } xtor;  // kCtor, kDtor
    struct {
      Node* name;
      int arity;
    } vendor_op;
    struct {
      Node* length;
      short accum;
      short sat;
    } fixed;
    struct {
      Node* sub;
      long num;
    } unary_num;  // kLambda, kDefaultArg
    int character;
  } u;
};
static_assert(sizeof(Node) == 24, "demangler node is 24 bytes");

inline bool is_member_fn_qual(int kind) {
  return (kind >= kRestrictThis && kind <= kRvalueRefThis) || kind == kTransactionSafe ||
         kind == kNoexcept || kind == kThrowSpec;
}

// Input limit: 2 nodes and 1 substitution per input character.
enum { kMaxInput = 1024, kMaxNodes = 2 * kMaxInput, kMaxSubs = kMaxInput };

// The parser and the printer recurse on nesting. A name may be demangled
// on any thread (an uncaught exception's type is), so their recursion
// stops, failing the name, once it has used this much stack below the
// core's frame: far more than real names need, and a 64 KiB thread stack
// keeps room for its caller.
enum { kStackBudget = 40 * 1024 };

// The lowest stack address the recursion may use (stacks grow down on
// every target); the current frame's address is compared with it.
typedef uintptr_t StackFloor;
#define TESSEL_DM_STACK_HERE() ((uintptr_t)__builtin_frame_address(0))

// Receives printed text in pieces; returning 0 asks the printer to stop
// (the core then reports failure).
typedef int (*Sink)(const char* text, size_t len, void* opaque);

struct ParseResult {
  Node* root;      // null: not a valid name, or the arrays ran out
  int node_count;  // nodes used
  bool exhausted;  // the node array or the substitution table ran out
  // What sizes the printer's arrays (counted as made, abandoned attempts
  // included): references to a template parameter, and typed names and
  // conversion operators.
  int param_refs;
  int scope_pushers;
};

// Parses `mangled` (NUL-terminated, len characters, len <= kMaxInput)
// into nodes (room for node_cap, at most 2 * len) with subs (room for
// sub_cap, at most len) as the substitution table.
TESSEL_DM_HIDDEN ParseResult parse(const char* mangled, size_t len, Node* nodes, int node_cap,
                                   Node** subs, int sub_cap, StackFloor floor);

// Prints the tree: 1 on success, 0 on a printing error or a stopped sink,
// -1 when the printer's arrays could not be allocated.
TESSEL_DM_HIDDEN int print(const ParseResult& tree, Node* nodes, Sink sink, void* opaque,
                           StackFloor floor);

// The whole demangling through a sink: 1 on success, 0 for an invalid
// name (or a stopped sink), -1 when working memory could not be had.
TESSEL_DM_HIDDEN int demangle_with_callback(const char* mangled, Sink sink, void* opaque);

// Room for N elements in the owner's frame; a larger count comes from the
// heap. get() is called once, release() before the owner returns (no
// destructor: the demangler has no exception clean-ups to run).
template <class T, int N>
class Scratch {
 public:
  // Null when the heap has no room.
  T* get(size_t count) {
    if (count <= (size_t)N) return local_;
    heap_ = count > SIZE_MAX / sizeof(T) ? nullptr : static_cast<T*>(malloc(count * sizeof(T)));
    return heap_;
  }
  void release() { free(heap_); }

 private:
  T local_[N];
  T* heap_ = nullptr;
};

}  // namespace demangle
}  // namespace __zarn_cxx

#endif
