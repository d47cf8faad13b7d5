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

// The lexer, parser and their pools of one thread, serving one parse after
// another. Creating them clears pools of a thousand tokens and trees, which
// costs several times the parse of a skin's formula; instead every parse
// resets whatever the one before left behind, so that each one reads as if
// it were the first. What the runtime cannot take back (the strings it
// makes for token texts, the child lists of trees, pools grown by a long
// text) is dropped with the whole set now and then.
struct CFormulaParse::Recognizers {
  static constexpr int kParsesPerSet = 256;
  static constexpr ANTLR3_UINT32 kMaxStrings = 4096;

  pANTLR3_INPUT_STREAM input = nullptr;
  pFormulaLexer lexer = nullptr;
  pANTLR3_COMMON_TOKEN_STREAM tokens = nullptr;
  pFormulaParser parser = nullptr;
  int parses = 0;
  bool busy = false;

  Recognizers() = default;
  Recognizers(const Recognizers&) = delete;
  Recognizers& operator=(const Recognizers&) = delete;
  ~Recognizers() { Free(); }

  // Points the set at the text; false when the runtime could not build it.
  bool Start(pANTLR3_UINT8 text, ANTLR3_UINT32 length) {
    if (parser && parses < kParsesPerSet && !HasGrown()) {
      Reset(text, length);
    } else {
      Free();
      if (!Build(text, length)) {
        Free();
        return false;
      }
    }
    ++parses;
    return true;
  }

 private:
  void Free() {
    if (parser) parser->free(parser);
    if (tokens) tokens->free(tokens);
    if (lexer) lexer->free(lexer);
    if (input) input->close(input);
    parser = nullptr;
    tokens = nullptr;
    lexer = nullptr;
    input = nullptr;
    parses = 0;
  }

  bool Build(pANTLR3_UINT8 text, ANTLR3_UINT32 length) {
    input = antlr3StringStreamNew(text, ANTLR3_ENC_8BIT, length, text);
    if (!input) return false;
    lexer = FormulaLexerNew(input);
    if (!lexer) return false;
    lexer->pLexer->rec->displayRecognitionError = &DisplayLexicalError;
    tokens = antlr3CommonTokenStreamSourceNew(kTokenStreamSizeHint, TOKENSOURCE(lexer));
    if (!tokens) return false;
    parser = FormulaParserNew(tokens);
    if (!parser) return false;
    parser->pParser->rec->displayRecognitionError = &DisplaySyntaxError;
    return true;
  }

  pANTLR3_ARBORETUM Trees() const {
    return static_cast<pANTLR3_COMMON_TREE_ADAPTOR>(parser->adaptor->super)->arboretum;
  }

  // A long text grows the pools, and every parse adds strings: a set that
  // holds more than one parse of a skin's formula needs goes.
  bool HasGrown() const {
    const auto grown = [](pANTLR3_TOKEN_FACTORY factory) { return factory && factory->maxPool > 0; };
    return grown(lexer->pLexer->rec->state->tokFactory) || grown(parser->adaptor->tokenFactory) ||
           grown(parser->pParser->rec->state->tokFactory) || Trees()->thisPool > 0 ||
           input->strFactory->index > kMaxStrings;
  }

  // A token handed out again is not set up anew by its factory: the text
  // the last parse gave it must not carry over.
  static void ForgetTokenTexts(pANTLR3_TOKEN_FACTORY factory) {
    if (!factory) return;
    for (ANTLR3_INT32 pool = 0; pool <= factory->thisPool; ++pool) {
      const ANTLR3_UINT32 used = pool == factory->thisPool ? factory->nextToken : ANTLR3_FACTORY_POOL_SIZE;
      for (ANTLR3_UINT32 i = 0; i < used; ++i) {
        pANTLR3_COMMON_TOKEN token = factory->pools[pool] + i;
        token->textState = ANTLR3_TEXT_NONE;
        token->tokText.text = nullptr;
        token->custom = nullptr;
      }
    }
    factory->reset(factory);
  }

  // What the runtime's own resets leave: the counts that decide whether an
  // error is reported and counted, the outstanding error and its
  // exceptions, the lexer's current token.
  static void ResetSharedState(pANTLR3_RECOGNIZER_SHARED_STATE state) {
    if (state->exception) state->exception->freeEx(state->exception);
    state->exception = nullptr;
    state->error = ANTLR3_FALSE;
    state->failed = ANTLR3_FALSE;
    state->errorRecovery = ANTLR3_FALSE;
    state->lastErrorIndex = -1;
    state->errorCount = 0;
    state->backtracking = 0;
    state->token = nullptr;
    state->text = nullptr;
  }

  // The tree factory has no reset of its own: its pool is handed out again
  // (each tree is set up anew), nodes kept for reuse are forgotten, and the
  // child lists, which are never handed out again, start afresh once they
  // filled their first pool.
  void ResetTrees() {
    pANTLR3_ARBORETUM trees = Trees();
    trees->nextTree = 0;
    while (trees->nilStack->peek(trees->nilStack)) trees->nilStack->pop(trees->nilStack);
    if (trees->vFactory->thisPool > 0) {
      trees->vFactory->close(trees->vFactory);
      trees->vFactory = antlr3VectorFactoryNew(0);
    }
  }

  void Reset(pANTLR3_UINT8 text, ANTLR3_UINT32 length) {
    input->reuse(input, text, length, text);

    pANTLR3_LEXER base = lexer->pLexer;
    ForgetTokenTexts(base->rec->state->tokFactory);
    base->setCharStream(base, input);
    base->rec->reset(base->rec);
    ResetSharedState(base->rec->state);

    tokens->reset(tokens);

    pANTLR3_BASE_RECOGNIZER recognizer = parser->pParser->rec;
    parser->reset(parser);
    ResetSharedState(recognizer->state);
    // Tokens made up while recovering from errors ("missing" ones).
    ForgetTokenTexts(recognizer->state->tokFactory);
    parser->nesting = 0;
    ForgetTokenTexts(parser->adaptor->tokenFactory);
    ResetTrees();
  }
};

namespace {

// The set of this thread. A parse that starts while another one on the
// thread still holds it gets a set of its own.
thread_local CFormulaParse::Recognizers t_recognizers;

}  // namespace

CFormulaParse::CFormulaParse(const char* text) : m_recognizers(nullptr), m_tree(nullptr), m_syntaxErrors(0) {
  if (!text) return;
  const size_t length = std::strlen(text);
  if (length > static_cast<size_t>(kMaxTextLength)) return;

  Recognizers* run = &t_recognizers;
  if (run->busy) {
    run = new Recognizers();
    m_ownsRecognizers = true;
  }
  run->busy = true;
  m_recognizers = run;
  auto* bytes = reinterpret_cast<pANTLR3_UINT8>(const_cast<char*>(text));
  if (!run->Start(bytes, static_cast<ANTLR3_UINT32>(length))) return;

  FormulaParser_formula_return result = run->parser->formula(run->parser);
  pANTLR3_BASE_RECOGNIZER recognizer = run->parser->pParser->rec;
  m_syntaxErrors = static_cast<int>(recognizer->getNumberOfSyntaxErrors(recognizer));
  m_tree = result.tree;
}

CFormulaParse::~CFormulaParse() {
  if (!m_recognizers) return;
  m_recognizers->busy = false;
  if (m_ownsRecognizers) delete m_recognizers;
}

FormulaNode CFormulaParse::GetTree() const {
  if (!m_recognizers || !m_recognizers->parser || m_syntaxErrors > 0 || !m_tree) return nullptr;
  return IsWithinDepth(m_tree, kMaxTreeDepth) ? m_tree : nullptr;
}
