// Contact pairs: copied out of Bullet after each step, compared with the previous step's pairs, and
// sent as enter/stay/exit events once Bullet is done.

#include <algorithm>

#include "engine/physics/internal/physics_impl.h"

namespace heft {

namespace {

constexpr float kContactDistance = 0.01f;  // Bullet keeps points a little apart; those are not contacts yet

// The object a contact names for a collider: its body's object, or its own.
GameObject* contactObject(const ColliderNode& n) { return n.body ? n.body->object : n.collider->gameObject(); }

Vec3 velocityAt(const BodyNode* b, const Vec3& p) {
  if (!b || !b->built) return Vec3(0);
  return b->preVel + glm::cross(b->preAngVel, p - b->preCom);
}

bool awake(const BodyNode* b) { return b && b->built && b->actor.object->isActive(); }

ContactEvent makeEvent(ContactEvent::Kind kind, const PairRecord& p) {
  ContactEvent e;
  e.kind = kind;
  e.trigger = p.trigger;
  e.a = p.a->collider;
  e.b = p.b->collider;
  e.bodyA = p.a->body ? p.a->body->body : nullptr;
  e.bodyB = p.b->body ? p.b->body->body : nullptr;
  e.layerA = contactObject(*p.a)->layer();
  e.layerB = contactObject(*p.b)->layer();
  e.firstContact = p.firstContact;
  e.contactCount = p.contactCount;
  e.relativeVelocity = p.relativeVelocity;
  return e;
}

// Calls `call` on every live behaviour of `g`, stopping if the receiving collider goes away.
template <class F>
void sendTo(GameObject* g, const Collider& self, F&& call) {
  if (!g) return;
  const auto& comps = g->components();
  for (size_t k = 0; k < comps.size(); ++k) {
    if (self.isDestroyed() || g->isDestroyed() || !g->activeInHierarchy()) return;
    Component* c = comps[k].get();
    if (!c->isBehaviour() || c->isDestroyed()) continue;
    call(static_cast<Behaviour&>(*c));
  }
}

}  // namespace

void PhysicsWorld::Impl::collectContacts() {
  newPairs.clear();
  newContacts.clear();
  // A collider pair lives in one manifold (one per pair of Bullet objects), so its points are
  // grouped manifold by manifold; only the pairs are sorted afterwards.
  RawPoint local[MANIFOLD_CACHE_SIZE];
  bool used[MANIFOLD_CACHE_SIZE];
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int np = std::min(m->getNumContacts(), int(MANIFOLD_CACHE_SIZE));
    if (np == 0) continue;
    auto* a0 = static_cast<const Actor*>(m->getBody0()->getUserPointer());
    auto* a1 = static_cast<const Actor*>(m->getBody1()->getUserPointer());
    if (!a0 || !a1) continue;
    int n = 0;
    for (int j = 0; j < np; ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      if (p.getDistance() > kContactDistance) continue;
      ColliderNode* c0 = a0->colliderAt(p.m_index0);
      ColliderNode* c1 = a1->colliderAt(p.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      if (c0->body && c0->body == c1->body) continue;  // a body's trigger overlapping its own parts
      ContactPoint cp;
      cp.point = fromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
      cp.normal = fromBt(p.m_normalWorldOnB);  // points from body 1 toward body 0
      cp.separation = p.getDistance();
      if (c0->id < c1->id) {
        local[n++] = {(uint64_t(c0->id) << 32) | c1->id, c0, c1, cp};
      } else {
        cp.normal = -cp.normal;
        local[n++] = {(uint64_t(c1->id) << 32) | c0->id, c1, c0, cp};
      }
    }
    std::fill(used, used + n, false);
    for (int j = 0; j < n; ++j) {
      if (used[j]) continue;
      ColliderNode* a = local[j].a;
      ColliderNode* b = local[j].b;
      PairRecord r;
      r.key = local[j].key;
      r.a = a;
      r.b = b;
      r.trigger = a->collider->isTrigger() || b->collider->isTrigger();
      // Collisions need a moving body on one side; trigger overlaps need any body.
      bool report = r.trigger ? (a->body || b->body) : ((a->body && a->body->dynamic()) || (b->body && b->body->dynamic()));
      r.firstContact = uint32_t(newContacts.size());
      for (int k = j; k < n; ++k) {
        if (used[k] || local[k].key != r.key) continue;
        used[k] = true;
        if (report) newContacts.push_back(local[k].point);
      }
      if (!report) continue;
      r.contactCount = uint32_t(newContacts.size()) - r.firstContact;
      const Vec3& p = local[j].point.point;
      r.relativeVelocity = velocityAt(a->body, p) - velocityAt(b->body, p);
      newPairs.push_back(r);
    }
  }
  std::sort(newPairs.begin(), newPairs.end(), [](const PairRecord& x, const PairRecord& y) { return x.key < y.key; });

  // Compare with the last step: both sorted by key.
  size_t i = 0, j = 0;
  while (i < pairs.size() || j < newPairs.size()) {
    if (i < pairs.size() && pairs[i].dead) {
      ++i;
      continue;
    }
    if (j >= newPairs.size() || (i < pairs.size() && pairs[i].key < newPairs[j].key)) {
      const PairRecord& old = pairs[i++];
      ContactEvent e = makeEvent(ContactEvent::Kind::Exit, old);
      e.firstContact = e.contactCount = 0;
      e.toA = old.deliveredA;
      e.toB = old.deliveredB;
      if (e.toA || e.toB) events.push_back(e);
    } else if (i >= pairs.size() || newPairs[j].key < pairs[i].key) {
      ContactEvent e = makeEvent(ContactEvent::Kind::Enter, newPairs[j]);
      e.pair = int(j++);
      events.push_back(e);
    } else {
      PairRecord& now = newPairs[j];
      now.deliveredA = pairs[i].deliveredA;
      now.deliveredB = pairs[i].deliveredB;
      // A contact between bodies that all sleep is kept, but it does not report a stay each step.
      if (awake(now.a->body) || awake(now.b->body)) {
        ContactEvent e = makeEvent(ContactEvent::Kind::Stay, now);
        e.pair = int(j);
        events.push_back(e);
      }
      ++i;
      ++j;
    }
  }
  pairs.swap(newPairs);
  contacts.swap(newContacts);
}

void PhysicsWorld::Impl::queueExitsOf(ColliderNode& n) {
  for (PairRecord& p : pairs) {
    if (p.dead || (p.a != &n && p.b != &n)) continue;
    p.dead = true;
    ContactEvent e = makeEvent(ContactEvent::Kind::Exit, p);
    e.firstContact = e.contactCount = 0;
    e.toA = p.deliveredA && p.a != &n;
    e.toB = p.deliveredB && p.b != &n;
    e.removedA = p.a == &n;
    e.removedB = p.b == &n;
    if (e.toA || e.toB) events.push_back(e);
  }
}

void PhysicsWorld::Impl::dispatch() {
  if (dispatching) return;
  dispatching = true;
  // Handlers may add events (exits of what they deactivate or destroy): they run in this loop.
  for (size_t i = 0; i < events.size(); ++i) {
    ContactEvent e = events[i];
    deliver(e);
  }
  events.clear();
  dispatching = false;
}

void PhysicsWorld::Impl::deliver(const ContactEvent& e) {
  using Kind = ContactEvent::Kind;
  for (int side = 0; side < 2; ++side) {
    if (!(side == 0 ? e.toA : e.toB)) continue;
    Collider* self = side == 0 ? e.a : e.b;
    Collider* other = side == 0 ? e.b : e.a;
    Rigidbody* selfBody = side == 0 ? e.bodyA : e.bodyB;
    Rigidbody* otherBody = side == 0 ? e.bodyB : e.bodyA;
    if (self->isDestroyed() || !self->gameObject()->activeInHierarchy()) continue;
    const bool otherDestroyed = other->isDestroyed() || other->gameObject()->isDestroyed();
    if (e.kind != Kind::Exit && (otherDestroyed || !other->gameObject()->activeInHierarchy())) continue;
    if (e.kind == Kind::Enter && e.pair >= 0) (side == 0 ? pairs[size_t(e.pair)].deliveredA : pairs[size_t(e.pair)].deliveredB) = true;

    GameObject* first = self->gameObject();
    GameObject* second = selfBody && !selfBody->isDestroyed() ? selfBody->gameObject() : nullptr;
    if (second == first) second = nullptr;

    if (e.trigger) {
      auto call = [&](Behaviour& b) {
        switch (e.kind) {
          case Kind::Enter: b.onTriggerEnter(*other); break;
          case Kind::Stay: b.onTriggerStay(*other); break;
          case Kind::Exit: b.onTriggerExit(*other); break;
        }
      };
      sendTo(first, *self, call);
      sendTo(second, *self, call);
      continue;
    }

    Collision c;
    c.thisCollider = self;
    // What is gone is null; a live object or body whose collider went is still named.
    c.collider = other->isDestroyed() ? nullptr : other;
    c.colliderHandle = other->handle();
    c.rigidbody = otherBody && !otherBody->isDestroyed() ? otherBody : nullptr;
    GameObject* otherObject = c.rigidbody ? c.rigidbody->gameObject() : other->gameObject();
    c.gameObject = otherObject->isDestroyed() ? nullptr : otherObject;
    c.layer = side == 0 ? e.layerB : e.layerA;
    c.otherGone = side == 0 ? e.removedB : e.removedA;
    c.relativeVelocity = side == 0 ? e.relativeVelocity : -e.relativeVelocity;
    if (e.contactCount > 0) {
      if (side == 0) {
        c.contacts = std::span<const ContactPoint>(contacts.data() + e.firstContact, e.contactCount);
      } else {
        flipped.assign(contacts.begin() + e.firstContact, contacts.begin() + e.firstContact + e.contactCount);
        for (ContactPoint& p : flipped) p.normal = -p.normal;
        c.contacts = std::span<const ContactPoint>(flipped.data(), flipped.size());
      }
    }
    auto call = [&](Behaviour& b) {
      switch (e.kind) {
        case Kind::Enter: b.onCollisionEnter(c); break;
        case Kind::Stay: b.onCollisionStay(c); break;
        case Kind::Exit: b.onCollisionExit(c); break;
      }
    };
    sendTo(first, *self, call);
    sendTo(second, *self, call);
  }
}

}  // namespace heft
