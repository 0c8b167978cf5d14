#include "platform/engine/Object.h"

#include "platform/services/BlockPool.h"

namespace pawpath {
namespace {

// The life tokens of every engine object, with their counts, in blocks of one pool: making and
// destroying objects as the game plays (tweens, scene objects) allocates nothing once the pool
// has grown. Never destroyed: a token may be let go by the last reference to it at exit.
BlockPool& TokenPool() {
    static BlockPool* const pool = new BlockPool(32, 1024);
    return *pool;
}

std::shared_ptr<bool> NewToken() { return std::allocate_shared<bool>(PoolAllocator<bool, TokenPool>(), true); }

}  // namespace

Object::Object() : alive_(NewToken()) {}
Object::~Object() { *alive_ = false; }
Object::Object(const Object&) : alive_(NewToken()) {}
Object& Object::operator=(const Object&) { return *this; }

void Object::Revive() {
    *alive_ = false;
    alive_ = NewToken();
}

}  // namespace pawpath
