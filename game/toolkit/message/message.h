#pragma once
// Message: what the message center hands to its handlers — a name, a sender, one content value
// and named values (made on the first keyed write).

#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tolva::Common::Message {

/// Named values of a message, as one element of a message's args.
using MessageValues = std::map<std::string, std::any>;

class Message {
 public:
  Message(std::string name, const void* sender) : Name(std::move(name)), Sender(sender) {}
  Message(std::string name, const void* sender, std::any content)
      : Name(std::move(name)), Sender(sender), Content(std::move(content)) {}
  /// As above; every element of `args` that is a MessageValues adds its entries (later win).
  Message(std::string name, const void* sender, std::any content, const std::vector<std::any>& args);
  Message(const Message&) = default;
  Message& operator=(const Message&) = default;

  /// The value under `key`, or an empty value when there is none.
  std::any operator[](const std::string& key) const;
  /// Sets or overwrites a value (makes the map if needed).
  std::any& operator[](const std::string& key);
  /// The value under `key` as a T, or nullptr when absent or of another type.
  template <class T>
  const T* Get(const std::string& key) const {
    if (!_dic) return nullptr;
    auto it = _dic->find(key);
    return it == _dic->end() ? nullptr : std::any_cast<T>(&it->second);
  }
  void Add(const std::string& key, std::any value) { (*this)[key] = std::move(value); }
  void Remove(const std::string& key);
  /// True once a keyed write made the map.
  bool HasValues() const { return bool(_dic); }
  /// The named values in key order (an empty map when there are none).
  const MessageValues& Values() const;
  /// Sends this message through the center.
  void Send();

  std::string Name;
  const void* Sender = nullptr;
  std::any Content;

 private:
  std::shared_ptr<MessageValues> _dic;
};

}  // namespace Tolva::Common::Message
