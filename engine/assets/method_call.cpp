/*
 * Runs wired calls by looking up the component and method by name each time, so neither is bound
 * when a call is added, and a call whose target has gone is logged when fired.
 */
#include "engine/assets/method_call.h"

#include "engine/core/log.h"

namespace heft {

bool MethodCall::invoke() const {
  GameObject* g = target.get();
  if (!g) {
    log::error("wired call to " + component + "." + method + ": its target object is gone");
    return false;
  }
  Component* c = g->getComponent(component);
  if (!c) {
    log::error("wired call: '" + g->path() + "' has no " + component);
    return false;
  }
  return callMethod(*c, method, arg);
}

void MethodCallList::invoke() const {
  // Copy: a handler may change the list it was fired from.
  std::vector<MethodCall> copy = calls;
  // Results are ignored, so a failed call does not stop the ones after it.
  for (const MethodCall& c : copy) c.invoke();
}

void MethodCallList::add(Component& target, std::string method, MethodArg arg) {
  MethodCall c;
  c.target = Ref<GameObject>(target.gameObject());
  c.component = target.typeInfo() ? target.typeInfo()->name : "";
  c.method = std::move(method);
  c.arg = std::move(arg);
  calls.push_back(std::move(c));
}

}  // namespace heft
