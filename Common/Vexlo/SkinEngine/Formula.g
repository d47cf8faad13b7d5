// The formula language of skins: arithmetic, comparisons and logic over
// numbers, names and function calls. The compiler dispatches on the token
// types of the tree, which FormulaVocabulary.tokens pins to fixed numbers.
grammar Formula;

options {
  language = C;
  output = AST;
  ASTLabelType = pANTLR3_BASE_TREE;
  tokenVocab = FormulaVocabulary;
}

tokens {
  PARAM;
  NEGATE;
}

@parser::header {
// Every nested expression costs the parser about a dozen C stack frames, so
// the nesting of parentheses and call arguments is limited before it can
// exhaust the stack; deeper input is a syntax error.
#define FORMULA_MAX_NESTING 64
}

@parser::context {
  ANTLR3_UINT32 nesting;
}

@parser::apifuncs {
  ctx->nesting = 0;
}

formula
  : logicalExpression EOF!
  ;

logicalExpression
  : andExpression (OR^ andExpression)*
  ;

andExpression
  : equalityExpression (AND^ equalityExpression)*
  ;

equalityExpression
  : comparisonExpression ((EQUALS | NOTEQUALS)^ comparisonExpression)*
  ;

comparisonExpression
  : sumExpression ((LTH | LTEQ | GT | GTEQ)^ sumExpression)*
  ;

sumExpression
  : productExpression ((PLUS | MINUS)^ productExpression)*
  ;

productExpression
  : powerExpression ((MULT | DIV | MOD)^ powerExpression)*
  ;

powerExpression
  : unaryExpression (POW^ unaryExpression)*
  ;

unaryExpression
  : primaryExpression
  | NOT^ primaryExpression
  | MINUS primaryExpression -> ^(NEGATE primaryExpression)
  ;

primaryExpression
  : '('! nestedExpression ')'!
  | operand
  ;

operand
  : STRING
  | INTEGER
  | FLOAT
  | DATETIME
  | BOOLEAN
  | functionCall
  | parameterReference
  ;

functionCall
  : IDENT '(' (nestedExpression (',' nestedExpression)*)? ')' -> ^(IDENT nestedExpression*)
  ;

parameterReference
  : IDENT -> ^(PARAM IDENT)
  ;

// A logicalExpression one level deeper than its enclosing one. The depth
// is only undone on success: after a syntax error the parse has failed
// anyway, and a depth left too high can only add further errors.
nestedExpression
@init { ctx->nesting++; }
@after { ctx->nesting--; }
  : {
      if (ctx->nesting > FORMULA_MAX_NESTING) {
        CONSTRUCTEX();
        EXCEPTION->type = ANTLR3_FAILED_PREDICATE_EXCEPTION;
        EXCEPTION->message = (void*)"nesting too deep";
        EXCEPTION->ruleName = (void*)"nestedExpression";
        goto rulenestedExpressionEx;
      }
    }
    logicalExpression
  ;

STRING
  : '\'' (EscapeSequence | ~('\'' | '\\' | '\u0000'..'\u001f'))* '\''
  ;

OR : '||' | 'or' ;
AND : '&&' | 'and' ;
EQUALS : '==' | '=' ;
NOTEQUALS : '!=' | '<>' ;
LTH : '<' ;
LTEQ : '<=' ;
GT : '>' ;
GTEQ : '>=' ;
PLUS : '+' ;
MINUS : '-' ;
MULT : '*' ;
DIV : '/' ;
MOD : '%' ;
POW : '^' ;
NOT : '!' | 'not' ;

INTEGER
  : ('0'..'9')+
  ;

// No exponent and no sign: "1e3" is 1 followed by the name e3, "-1" is a
// negation.
FLOAT
  : ('0'..'9')* '.' ('0'..'9')+
  ;

DATETIME
  : '#' (~'#')* '#'
  ;

BOOLEAN
  : 'true'
  | 'false'
  ;

// Dots belong to names so that skins can write "gain.value".
IDENT
  : ('a'..'z' | 'A'..'Z' | '_' | '$') ('a'..'z' | 'A'..'Z' | '_' | '$' | '0'..'9' | '.')*
  ;

fragment EscapeSequence
  : '\\' ('n' | 'r' | 't' | '\'' | '\\' | UnicodeEscape)
  ;

fragment UnicodeEscape
  : 'u' HexDigit HexDigit HexDigit HexDigit
  ;

fragment HexDigit
  : '0'..'9' | 'a'..'f' | 'A'..'F'
  ;

WS
  : (' ' | '\t' | '\n' | '\u000C' | '\r') { $channel = HIDDEN; }
  ;
