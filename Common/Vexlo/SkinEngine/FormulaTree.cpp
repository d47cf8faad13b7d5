#include "Common/Vexlo/SkinEngine/FormulaTree.h"

#include <antlr3.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "FormulaLexer.h"
#include "FormulaParser.h"

static_assert(PARAM == kFormulaParam && NEGATE == kFormulaNegate && STRING == kFormulaString);
static_assert(OR == kFormulaOr && AND == kFormulaAnd && EQUALS == kFormulaEquals &&
              NOTEQUALS == kFormulaNotEquals);
static_assert(LTH == kFormulaLowerThan && LTEQ == kFormulaLowerThanEqual && GT == kFormulaGreaterThan &&
              GTEQ == kFormulaGreaterThanEqual);
static_assert(PLUS == kFormulaPlus && MINUS == kFormulaMinus && MULT == kFormulaMult && DIV == kFormulaDiv &&
              MOD == kFormulaMod && POW == kFormulaPow && NOT == kFormulaNot);
static_assert(INTEGER == kFormulaInteger && FLOAT == kFormulaFloat && DATETIME == kFormulaDateTime &&
              BOOLEAN == kFormulaBoolean && IDENT == kFormulaIdent);

int GetFormulaNodeType(FormulaNode node) { return node ? static_cast<int>(node->getType(node)) : 0; }

const char* GetFormulaNodeText(FormulaNode node) {
  if (!node) return "";
  pANTLR3_STRING text = node->getText(node);
  return text && text->chars ? reinterpret_cast<const char*>(text->chars) : "";
}

int GetFormulaNodeChildCount(FormulaNode node) {
  return node ? static_cast<int>(node->getChildCount(node)) : 0;
}

FormulaNode GetFormulaNodeChild(FormulaNode node, int index) {
  if (index < 0 || index >= GetFormulaNodeChildCount(node)) return nullptr;
  return static_cast<FormulaNode>(node->getChild(node, static_cast<ANTLR3_UINT32>(index)));
}

namespace {

constexpr ANTLR3_UINT32 kTokenStreamSizeHint = 1025;

// Walks with an explicit stack: the tree may be as deep as the text is long
// (a chain of sums is one level per operator).
bool IsWithinDepth(FormulaNode root, int maxDepth) {
  std::vector<std::pair<FormulaNode, int>> pending{{root, 1}};
  while (!pending.empty()) {
    auto [node, depth] = pending.back();
    pending.pop_back();
    if (depth > maxDepth) return false;
    for (int i = 0; i < GetFormulaNodeChildCount(node); ++i)
      pending.emplace_back(GetFormulaNodeChild(node, i), depth + 1);
  }
  return true;
}

// The runtime's own reports print the whole text and the rest of the input
// for every error, which grows with the square of the text's length. These
// are one short line each, and only the first few of a parse.
constexpr ANTLR3_UINT32 kMaxReportedErrors = 8;
constexpr int kQuotedLength = 40;

bool ShouldReport(pANTLR3_BASE_RECOGNIZER recognizer, const char* kind) {
  const ANTLR3_UINT32 count = recognizer->state->errorCount;
  if (count == kMaxReportedErrors + 1) std::fprintf(stderr, "formula: further %s errors not shown\n", kind);
  return count <= kMaxReportedErrors && recognizer->state->exception != nullptr;
}

const char* GetText(pANTLR3_STRING text) {
  return text && text->chars ? reinterpret_cast<const char*>(text->chars) : "";
}

// The input's name, which is the formula text itself.
const char* GetLexerFormula(pANTLR3_BASE_RECOGNIZER recognizer) {
  auto* lexer = static_cast<pANTLR3_LEXER>(recognizer->super);
  return lexer && lexer->input ? GetText(lexer->input->fileName) : "";
}

const char* GetParserFormula(pANTLR3_BASE_RECOGNIZER recognizer) {
  auto* parser = static_cast<pANTLR3_PARSER>(recognizer->super);
  if (!parser || !parser->tstream || !parser->tstream->tokenSource) return "";
  return GetText(parser->tstream->tokenSource->fileName);
}

void DisplayLexicalError(pANTLR3_BASE_RECOGNIZER recognizer, pANTLR3_UINT8* /*tokenNames*/) {
  if (!ShouldReport(recognizer, "lexical")) return;
  const ANTLR3_UCHAR c = recognizer->state->exception->c;
  char near[16] = "at the end";
  if (c != ANTLR3_CHARSTREAM_EOF) {
    if (c >= 32 && c < 127)
      std::snprintf(near, sizeof(near), "near '%c'", static_cast<char>(c));
    else
      std::snprintf(near, sizeof(near), "near \\x%02X", static_cast<unsigned>(c & 0xFF));
  }
  std::fprintf(stderr, "formula \"%.*s\": lexical error %s\n", kQuotedLength, GetLexerFormula(recognizer), near);
}

void DisplaySyntaxError(pANTLR3_BASE_RECOGNIZER recognizer, pANTLR3_UINT8* /*tokenNames*/) {
  if (!ShouldReport(recognizer, "syntax")) return;
  auto* token = static_cast<pANTLR3_COMMON_TOKEN>(recognizer->state->exception->token);
  const char* formula = GetParserFormula(recognizer);
  if (token && token->getType(token) != ANTLR3_TOKEN_EOF)
    std::fprintf(stderr, "formula \"%.*s\": syntax error near '%.*s'\n", kQuotedLength, formula, kQuotedLength,
                 GetText(token->getText(token)));
  else
    std::fprintf(stderr, "formula \"%.*s\": syntax error at the end\n", kQuotedLength, formula);
}

}  // namespace

struct CFormulaParse::Recognizers {
  pANTLR3_INPUT_STREAM input = nullptr;
  pFormulaLexer lexer = nullptr;
  pANTLR3_COMMON_TOKEN_STREAM tokens = nullptr;
  pFormulaParser parser = nullptr;

  ~Recognizers() {
    if (parser) parser->free(parser);
    if (tokens) tokens->free(tokens);
    if (lexer) lexer->free(lexer);
    if (input) input->close(input);
  }
};

CFormulaParse::CFormulaParse(const char* text) : m_recognizers(nullptr), m_tree(nullptr), m_syntaxErrors(0) {
  if (!text) return;
  const size_t length = std::strlen(text);
  if (length > static_cast<size_t>(kMaxTextLength)) return;

  auto* run = new Recognizers();
  m_recognizers = run;
  auto* bytes = reinterpret_cast<pANTLR3_UINT8>(const_cast<char*>(text));
  run->input = antlr3StringStreamNew(bytes, ANTLR3_ENC_8BIT, static_cast<ANTLR3_UINT32>(length), bytes);
  if (!run->input) return;
  run->lexer = FormulaLexerNew(run->input);
  if (!run->lexer) return;
  run->lexer->pLexer->rec->displayRecognitionError = &DisplayLexicalError;
  run->tokens = antlr3CommonTokenStreamSourceNew(kTokenStreamSizeHint, TOKENSOURCE(run->lexer));
  if (!run->tokens) return;
  run->parser = FormulaParserNew(run->tokens);
  if (!run->parser) return;
  run->parser->pParser->rec->displayRecognitionError = &DisplaySyntaxError;

  FormulaParser_formula_return result = run->parser->formula(run->parser);
  pANTLR3_BASE_RECOGNIZER recognizer = run->parser->pParser->rec;
  m_syntaxErrors = static_cast<int>(recognizer->getNumberOfSyntaxErrors(recognizer));
  m_tree = result.tree;
}

CFormulaParse::~CFormulaParse() { delete m_recognizers; }

FormulaNode CFormulaParse::GetTree() const {
  if (!m_recognizers || !m_recognizers->parser || m_syntaxErrors > 0 || !m_tree) return nullptr;
  return IsWithinDepth(m_tree, kMaxTreeDepth) ? m_tree : nullptr;
}
