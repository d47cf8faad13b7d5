#pragma once
// Walks the pieces of a string between separator characters, forwards or
// backwards.
//
// A source with n separators has n + 1 tokens, each possibly empty; an empty
// source has none. The source must stay alive and unchanged during the walk.

#include "Vexlo/Core/CharString.h"

namespace Vexlo::Core {

class CCharStringTokenizer {
 public:
  CCharStringTokenizer(const CCharString& source, char separator);

  void First();
  void Next();
  void Last();
  void Previous();
  // True once a move ran past the last (or first) token; Next and Previous
  // then change nothing until First or Last starts a new walk.
  bool IsDone() const { return done_; }
  const CCharString& GetToken() const { return token_; }

 private:
  void StepForward();
  void StepBackward();
  void SetToken(int from, int to);
  void Finish();

  CCharString token_;
  const CCharString* source_;
  int separator_;
  // Index of the separator bounding the current token on the side of the
  // walk: -1 before the start, length + 1 after a finished walk.
  int position_ = 0;
  int direction_ = 0;
  bool done_ = false;
};

}  // namespace Vexlo::Core
