#pragma once
// The parse tree of one formula text, read through four node operations so
// that the builders never depend on the generated parser's headers.

// A node of the runtime's tree (pANTLR3_BASE_TREE).
struct ANTLR3_BASE_TREE_struct;
using FormulaNode = ANTLR3_BASE_TREE_struct*;

// The node types of the tree, fixed by FormulaVocabulary.tokens.
enum EFormulaNodeType {
  kFormulaParam = 4,
  kFormulaNegate = 5,
  kFormulaString = 6,
  kFormulaOr = 7,
  kFormulaAnd = 8,
  kFormulaEquals = 9,
  kFormulaNotEquals = 10,
  kFormulaLowerThan = 11,
  kFormulaLowerThanEqual = 12,
  kFormulaGreaterThan = 13,
  kFormulaGreaterThanEqual = 14,
  kFormulaPlus = 15,
  kFormulaMinus = 16,
  kFormulaMult = 17,
  kFormulaDiv = 18,
  kFormulaMod = 19,
  kFormulaPow = 20,
  kFormulaNot = 21,
  kFormulaInteger = 22,
  kFormulaFloat = 23,
  kFormulaDateTime = 24,
  kFormulaBoolean = 25,
  kFormulaIdent = 26,
};

int GetFormulaNodeType(FormulaNode node);
// Owned by the parse; "" when the node has no text.
const char* GetFormulaNodeText(FormulaNode node);
int GetFormulaNodeChildCount(FormulaNode node);
// Null when index is out of range.
FormulaNode GetFormulaNodeChild(FormulaNode node, int index);

// One run of the generated lexer and parser over a text, read in place: the
// text must outlive the parse, and the tree dies with it.
class CFormulaParse {
 public:
  // Longer texts are refused unparsed: no skin needs them, and the parser
  // keeps every token of the text in memory.
  static constexpr int kMaxTextLength = 32768;
  // Deeper trees are refused unbuilt: building, evaluating, copying and
  // destroying a compiled formula all recurse once per level.
  static constexpr int kMaxTreeDepth = 256;

  explicit CFormulaParse(const char* text);
  ~CFormulaParse();
  CFormulaParse(const CFormulaParse&) = delete;
  CFormulaParse& operator=(const CFormulaParse&) = delete;

  // The syntax errors the parser counted; lexical errors are not counted.
  int GetSyntaxErrorCount() const { return m_syntaxErrors; }
  // The tree of a parse without syntax errors whose depth is within
  // kMaxTreeDepth; null for every other text.
  FormulaNode GetTree() const;

 // The thread's reused lexer and parser, or a set of the parse's own.
  struct Recognizers;

 private:
  Recognizers* m_recognizers;
  bool m_ownsRecognizers = false;
  FormulaNode m_tree;
  int m_syntaxErrors;
};
