/*
 * Delivers named messages to the handlers registered under that name, synchronously and in the
 * order they were added. A Message carries its sender, its content and a table of extra values
 * that is created on first write and copied before a write while shared. Handlers may add or
 * remove listeners or send further messages during a dispatch: removals then just mark slots, and
 * the outermost dispatch sweeps them out when it ends.
 */
#include "game/toolkit/message/message.h"

#include "game/toolkit/message/message_center.h"

namespace Tolva::Common::Message {

Message::Message(std::string name, const void* sender, std::any content, const std::vector<std::any>& args)
    : Name(std::move(name)), Sender(sender), Content(std::move(content)) {
  // Arguments of any other type are skipped. When two tables hold the same key, the later one
  // wins.
  for (const std::any& a : args)
    if (const auto* values = std::any_cast<MessageValues>(&a))
      for (const auto& [k, v] : *values) (*this)[k] = v;
}

std::any Message::operator[](const std::string& key) const {
  // Reading through a const message never creates the table or a key; a missing key gives an empty
  // any. The non-const overload inserts the key instead.
  if (!_dic) return {};
  auto it = _dic->find(key);
  return it == _dic->end() ? std::any() : it->second;
}

std::any& Message::operator[](const std::string& key) {
  if (!_dic) _dic = std::make_shared<MessageValues>();
  else if (_dic.use_count() > 1) _dic = std::make_shared<MessageValues>(*_dic);  // copies own their values
  return (*_dic)[key];
}

void Message::Remove(const std::string& key) {
  if (!_dic) return;
  // Detaches from a shared table first, so other messages holding it keep the key.
  if (_dic.use_count() > 1) _dic = std::make_shared<MessageValues>(*_dic);
  _dic->erase(key);
}

const MessageValues& Message::Values() const {
  // One shared empty table lets a message without values still return a reference.
  static const MessageValues none;
  return _dic ? *_dic : none;
}

void Message::Send() { MessageCenter::Instance().SendMessage(*this); }

MessageEventHandler MessageEventHandler::of(void (*fn)(Message&)) {
  MessageEventHandler h;
  // A std::function cannot be compared with another, so the function's address is kept as bytes to
  // identify the handler later.
  std::memcpy(h.method.data(), &fn, sizeof(fn));
  h.call = fn;
  return h;
}

MessageEventHandler MessageEventHandler::keyed(const void* owner, int id, std::function<void(Message&)> fn) {
  MessageEventHandler h;
  h.target = owner;
  std::memcpy(h.method.data(), &id, sizeof(id));
  h.method[15] = 0xA5;  // never equal to a bound method or a function with the same bytes
  h.call = std::move(fn);
  return h;
}

void MessageCenter::AddListener(const std::string& messageName, MessageEventHandler handler) {
  if (!handler.call) return;
  auto& list = _dicMessageEvents[messageName];
  for (const Slot& s : list)
    if (!s.removed && s.handler.sameAs(handler)) return;
  // The callable is moved out before the handler is stored, so the slot's handler serves for
  // identity and its shared pointer for calling.
  auto call = std::make_shared<const std::function<void(Message&)>>(std::move(handler.call));
  list.push_back({std::move(handler), std::move(call), false});
}

void MessageCenter::RemoveListener(const std::string& messageName, const MessageEventHandler& handler) {
  auto it = _dicMessageEvents.find(messageName);
  if (it == _dicMessageEvents.end()) return;
  auto& list = it->second;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].removed || !list[i].handler.sameAs(handler)) continue;
    // Erasing during a dispatch would shift later slots under the running index, and one listener
    // would be skipped.
    if (dispatching_ > 0) {
      list[i].removed = true;
      dirty_ = true;
    } else {
      list.erase(list.begin() + long(i));
    }
    break;
  }
  // _SendMessage holds a reference to the list, so the entry may go only when no dispatch is
  // running.
  if (dispatching_ == 0 && list.empty()) _dicMessageEvents.erase(it);
}

void MessageCenter::RemoveAllListener() {
  if (dispatching_ == 0) {
    _dicMessageEvents.clear();
    return;
  }
  // Clearing the map here would destroy the list being walked. Marked slots are skipped by the
  // dispatches still running.
  for (auto& [name, list] : _dicMessageEvents)
    for (Slot& s : list) s.removed = true;
  dirty_ = true;
}

void MessageCenter::compact() {
  for (auto it = _dicMessageEvents.begin(); it != _dicMessageEvents.end();) {
    auto& list = it->second;
    std::erase_if(list, [](const Slot& s) { return s.removed; });
    it = list.empty() ? _dicMessageEvents.erase(it) : std::next(it);
  }
  dirty_ = false;
}

// Handlers receive the caller's own message, so changes they make are visible after the send; the
// overloads below use a temporary one.
void MessageCenter::SendMessage(Message& message) { _SendMessage(message); }

void MessageCenter::SendMessage(const std::string& messageName, const void* sender) {
  Message m(messageName, sender);
  _SendMessage(m);
}

void MessageCenter::SendMessage(const std::string& messageName, const void* sender, std::any content) {
  Message m(messageName, sender, std::move(content));
  _SendMessage(m);
}

void MessageCenter::SendMessage(const std::string& messageName, const void* sender, std::any content,
                                const std::vector<std::any>& args) {
  Message m(messageName, sender, std::move(content), args);
  _SendMessage(m);
}

void MessageCenter::_SendMessage(Message& message) {
  auto it = _dicMessageEvents.find(message.Name);
  if (it == _dicMessageEvents.end()) return;
  // The list may grow during the dispatch (so index, never hold an element) but never shrinks
  // while a dispatch runs: removals only mark their slot.
  std::vector<Slot>& list = it->second;
  // The count is fixed before the first call: if the first of two listeners adds a third, the
  // third is first called by the next message.
  const size_t n = list.size();
  // Counts nested sends, so the sweep waits for the outermost one. Doing it in the destructor
  // keeps the count right even when a handler throws.
  struct Depth {
    MessageCenter& c;
    explicit Depth(MessageCenter& center) : c(center) { ++c.dispatching_; }
    ~Depth() {
      if (--c.dispatching_ == 0 && c.dirty_) c.compact();
    }
  } depth(*this);
  for (size_t i = 0; i < n; ++i) {
    if (list[i].removed) continue;
    // The slot may move if the list grows: hold the callable itself (shared, so no copy is made).
    const std::shared_ptr<const std::function<void(Message&)>> call = list[i].call;
    (*call)(message);
  }
}

int MessageCenter::ListenerCount(std::string_view messageName) const {
  auto it = _dicMessageEvents.find(messageName);
  if (it == _dicMessageEvents.end()) return 0;
  int n = 0;
  // Marked slots are still in the list during a dispatch, so the list's size would count too many.
  for (const Slot& s : it->second) n += s.removed ? 0 : 1;
  return n;
}

}  // namespace Tolva::Common::Message
