#pragma once
// MessageCenter: handlers by message name, called at once and in the order they were added.
// A handler is equal to another when both name the same target and method (or the same key), so
// adding one twice keeps one. During a dispatch, handlers removed are no longer called (their slot
// is emptied and dropped once no dispatch runs) and handlers added are first called by the next
// send: a destroyed listener that removed itself is never called.

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/toolkit/message/message.h"
#include "game/toolkit/singleton/singleton.h"

namespace Tolva::Common::Message {

/// A callback taking one message, with the identity that makes two handlers equal.
struct MessageEventHandler {
  const void* target = nullptr;
  std::array<unsigned char, 16> method{};
  std::function<void(Message&)> call;

  /// `obj->fn(message)`; equal to any other bind of the same object and method.
  template <class C>
  static MessageEventHandler bind(C* obj, void (C::*fn)(Message&)) {
    static_assert(sizeof(fn) <= 16);
    MessageEventHandler h;
    h.target = obj;
    std::memcpy(h.method.data(), &fn, sizeof(fn));
    h.call = [obj, fn](Message& m) { (obj->*fn)(m); };
    return h;
  }
  /// A free function; equal to another of the same function.
  static MessageEventHandler of(void (*fn)(Message&));
  /// Any callable under an identity of the caller's choosing (owner, id).
  static MessageEventHandler keyed(const void* owner, int id, std::function<void(Message&)> fn);

  bool sameAs(const MessageEventHandler& o) const { return target == o.target && method == o.method; }
};

class MessageCenter : public Singleton::Singleton<MessageCenter> {
 public:
  void OnInit() override { _dicMessageEvents.clear(); }

  /// Appends a handler under a name unless an equal one is listed.
  void AddListener(const std::string& messageName, MessageEventHandler handler);
  /// Removes an equal handler; a name left without handlers is forgotten.
  void RemoveListener(const std::string& messageName, const MessageEventHandler& handler);
  /// Forgets every name and handler.
  void RemoveAllListener();
  /// Builds (for the last three) and dispatches a message.
  void SendMessage(Message& message);
  void SendMessage(const std::string& messageName, const void* sender);
  void SendMessage(const std::string& messageName, const void* sender, std::any content);
  void SendMessage(const std::string& messageName, const void* sender, std::any content, const std::vector<std::any>& args);

  /// Handlers listed under a name (0 when the name is unknown).
  int ListenerCount(std::string_view messageName) const;
  /// Names with handlers.
  int NameCount() const { return int(_dicMessageEvents.size()); }

 private:
  struct Slot {
    MessageEventHandler handler;  // its identity (the callable moved into `call`)
    std::shared_ptr<const std::function<void(Message&)>> call;
    bool removed = false;
  };
  struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  void _SendMessage(Message& message);
  void compact();

  std::unordered_map<std::string, std::vector<Slot>, StringHash, std::equal_to<>> _dicMessageEvents;
  int dispatching_ = 0;
  bool dirty_ = false;
};

}  // namespace Tolva::Common::Message
