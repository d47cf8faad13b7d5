#pragma once

#include "Vexlo/Containers/IConstIterator.h"
#include "Vexlo/Containers/IIterator.h"

namespace Vexlo::Containers {

namespace Detail {

// The walk shared by the object iterators over a standard map: the current
// node, advanced in the map's own order.
template <class M>
class TStdMapWalk {
 public:
  explicit TStdMapWalk(const M& map) : m_map(&map), m_current(map.end()) {}

  bool IsDone() const { return !m_hasCurrent; }
  void Finish() { m_hasCurrent = false; }
  void First() {
    m_current = m_map->begin();
    m_hasCurrent = m_current != m_map->end();
  }
  void Next() {
    if (!m_hasCurrent) return;
    ++m_current;
    m_hasCurrent = m_current != m_map->end();
  }
  const typename M::value_type& GetNode() const { return *m_current; }

 private:
  const M* m_map;
  typename M::const_iterator m_current;
  bool m_hasCurrent = false;
};

}  // namespace Detail

// Walks a map in place, handing out the object that the converter C finds in
// each node (C::Convert(node) answers a T&). It must not outlive the map nor
// survive an insertion or a removal.
template <class M, class C, class T>
class TStdIterator : public IIterator<T> {
 public:
  explicit TStdIterator(const M& map) : m_walk(map) {}

  bool IsDone() const override { return m_walk.IsDone(); }
  void Finish() override { m_walk.Finish(); }
  void First() override { m_walk.First(); }
  void Next() override { m_walk.Next(); }
  T& GetCurrent() const override { return C::Convert(m_walk.GetNode()); }

 private:
  Detail::TStdMapWalk<M> m_walk;
};

// The read-only form.
template <class M, class C, class T>
class TStdConstIterator : public IConstIterator<T> {
 public:
  explicit TStdConstIterator(const M& map) : m_walk(map) {}

  bool IsDone() const override { return m_walk.IsDone(); }
  void Finish() override { m_walk.Finish(); }
  void First() override { m_walk.First(); }
  void Next() override { m_walk.Next(); }
  const T& GetCurrent() const override { return C::Convert(m_walk.GetNode()); }

 private:
  Detail::TStdMapWalk<M> m_walk;
};

}  // namespace Vexlo::Containers
