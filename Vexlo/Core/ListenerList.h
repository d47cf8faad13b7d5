#pragma once

namespace Vexlo::Core::Detail {

// The listener list behind the event providers: listeners run in the order
// they were added, a running listener is never re-entered, and listeners may
// be added or removed, themselves included, while a notification runs.
template <class L>
class TListenerList {
public:
  TListenerList() = default;
  TListenerList(const TListenerList&) = delete;
  TListenerList& operator=(const TListenerList&) = delete;

  // The listeners are not ours: only the nodes go.
  ~TListenerList() {
    while (m_first != nullptr) {
      Node* next = m_first->next;
      delete m_first;
      m_first = next;
    }
  }

  // A node added during a notification is reached by that notification when
  // the pass has not yet passed the end of the list.
  void Add(L* listener) {
    Node* node = new Node{listener, false, m_last, nullptr};
    if (m_last != nullptr)
      m_last->next = node;
    else
      m_first = node;
    m_last = node;
  }

  void RemoveFirst(L* listener) {
    for (Node* node = m_first; node != nullptr; node = node->next)
      if (node->listener == listener) {
        Unlink(node);
        return;
      }
  }

  // For a listener with one node: the node is sought from both ends at
  // once, so that listeners leaving in the order they came, or in the
  // reverse order, each cost a step or two however long the list is.
  void RemoveSingle(L* listener) {
    for (Node *front = m_first, *back = m_last; front != nullptr && back != nullptr;
         front = front->next, back = back->prev) {
      if (front->listener == listener) {
        Unlink(front);
        return;
      }
      if (back->listener == listener) {
        Unlink(back);
        return;
      }
      if (front == back || front->next == back)
        return;
    }
  }

  void RemoveAll(L* listener) {
    Node* node = m_first;
    while (node != nullptr) {
      Node* next = node->next;
      if (node->listener == listener)
        Unlink(node);
      node = next;
    }
  }

  // The cursor is one per list: a nested notification makes a full pass of
  // its own and leaves the cursor at the end, which ends the outer pass once
  // the listener that nested returns.
  template <class Run>
  void Notify(Run&& run) {
    Pass pass{nullptr, m_innermost};
    m_innermost = &pass;
    m_cursor = m_first;
    while (m_cursor != nullptr) {
      Node* node = m_cursor;
      pass.current = node;
      m_cursor = node->next;
      if (!node->inCall) {
        node->inCall = true;
        run(node->listener);
        // A node removed meanwhile is gone: its pass marker was emptied.
        if (pass.current == node)
          node->inCall = false;
      }
    }
    m_innermost = pass.outer;
  }

private:
  struct Node {
    L* listener;
    bool inCall;
    Node* prev;
    Node* next;
  };

  // One per running notification, on its stack. Every running pass, not only
  // the innermost, must forget a removed node: an outer pass still looks at
  // its node when a nested pass removed it.
  struct Pass {
    Node* current;
    Pass* outer;
  };

  void Unlink(Node* node) {
    if (m_cursor == node)
      m_cursor = node->next;
    for (Pass* pass = m_innermost; pass != nullptr; pass = pass->outer)
      if (pass->current == node)
        pass->current = nullptr;
    (node->prev != nullptr ? node->prev->next : m_first) = node->next;
    (node->next != nullptr ? node->next->prev : m_last) = node->prev;
    delete node;
  }

  Node* m_first = nullptr;
  Node* m_last = nullptr;
  Node* m_cursor = nullptr;
  Pass* m_innermost = nullptr;
};

}  // namespace Vexlo::Core::Detail
