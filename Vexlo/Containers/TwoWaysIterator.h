#pragma once

#include "Vexlo/Containers/IIterator.h"

namespace Vexlo::Containers {

// An iterator that also walks backwards. Last on an empty sequence, and
// Previous from the first item, leave no current item, as Next does after
// the last one. The caller destroys the iterator.
template <class T>
class I2WaysIterator : public IIterator<T> {
public:
  virtual void Last() = 0;
  virtual void Previous() = 0;
};

// Walks a standard list (or any bidirectional container) in place, handing
// out the object that the converter C finds in each element (C::Convert
// answers a T&). It must not outlive the list nor survive a change of it.
template <class L, class C, class T>
class TStd2WaysIterator : public I2WaysIterator<T> {
public:
  explicit TStd2WaysIterator(const L& list) : m_list(&list), m_current(list.end()) {}

  bool IsDone() const override { return m_current == m_list->end(); }
  void Finish() override { m_current = m_list->end(); }
  void First() override { m_current = m_list->begin(); }
  void Next() override {
    if (m_current != m_list->end())
      ++m_current;
  }
  T& GetCurrent() const override { return C::Convert(*m_current); }
  void Last() override {
    m_current = m_list->end();
    if (!m_list->empty())
      --m_current;
  }
  void Previous() override {
    if (m_current == m_list->end())
      return;
    if (m_current == m_list->begin())
      m_current = m_list->end();
    else
      --m_current;
  }

private:
  const L* m_list;
  typename L::const_iterator m_current;
};

}  // namespace Vexlo::Containers
