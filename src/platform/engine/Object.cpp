#include "platform/engine/Object.h"

namespace pawpath {

Object::Object() : alive_(std::make_shared<bool>(true)) {}
Object::~Object() { *alive_ = false; }
Object::Object(const Object&) : alive_(std::make_shared<bool>(true)) {}
Object& Object::operator=(const Object&) { return *this; }

}  // namespace pawpath
