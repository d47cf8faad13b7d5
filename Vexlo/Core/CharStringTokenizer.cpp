/*
 * Cuts a borrowed string into tokens one at a time, copying each piece into token_. First and Last
 * put position_ just outside the text and take one step; Next and Previous step on from there. A
 * walk must begin with First or Last, since a new object's position_ of 0 is not a starting point.
 */
#include "Vexlo/Core/CharStringTokenizer.h"

namespace Vexlo::Core {

CCharStringTokenizer::CCharStringTokenizer(const CCharString& source, char separator)
    : source_(&source), separator_(separator) {}

void CCharStringTokenizer::First() {
  if (source_->GetLength() == 0) {
    Finish();
    return;
  }
  direction_ = 1;
  done_ = false;
  token_.Clear(false);
  position_ = -1;
  StepForward();
}

void CCharStringTokenizer::Next() {
  if (done_) return;
  if (direction_ == -1) {
    // Turning round: the first step lands on the current token again.
    direction_ = 1;
    StepForward();
    if (done_) return;
  }
  direction_ = 1;
  StepForward();
}

void CCharStringTokenizer::Last() {
  const int length = source_->GetLength();
  if (length == 0) {
    Finish();
    return;
  }
  direction_ = -1;
  done_ = false;
  token_.Clear(false);
  position_ = length;
  StepBackward();
}

void CCharStringTokenizer::Previous() {
  if (done_) return;
  // One step back only crosses the current token: in "a,b" at "b", position_ goes from 3 to 1, and
  // the second step then yields "a".
  if (direction_ == 1) {
    direction_ = -1;
    StepBackward();
    if (done_) return;
  }
  direction_ = -1;
  StepBackward();
}

void CCharStringTokenizer::StepForward() {
  const int length = source_->GetLength();
  if (position_ >= length) {
    Finish();
    return;
  }
  int next = source_->FindChar(static_cast<char>(separator_), position_ + 1);
  // The terminating NUL bounds the last token.
  if (next < 0 || next > length) next = length;
  SetToken(position_ + 1, next - 1);
  position_ = next;
}

void CCharStringTokenizer::StepBackward() {
  if (position_ < 0) {
    Finish();
    return;
  }
  // Position 0 needs its own case: ReverseFindChar takes a start of -1 as the end of the text and
  // could find a later separator.
  const int previous =
      position_ == 0 ? -1 : source_->ReverseFindChar(static_cast<char>(separator_), position_ - 1);
  SetToken(previous + 1, position_ - 1);
  position_ = previous;
}

void CCharStringTokenizer::SetToken(int from, int to) {
  token_.Clear(false);
  if (to >= from) token_.AppendChars(source_->GetString() + from, to - from + 1, false);
}

void CCharStringTokenizer::Finish() {
  token_.Clear(false);
  direction_ = 0;
  done_ = true;
  position_ = source_->GetLength() + 1;
}

}  // namespace Vexlo::Core
