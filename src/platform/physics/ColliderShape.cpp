// ColliderShape.cpp -- named constructors for collider shapes.
#include "platform/physics/ColliderShape.h"

#include <utility>

namespace ph {

// Each named constructor starts from a default shape, sets the kind and stores the sizes or
// geometry exactly as given, so the fields of other kinds keep their defaults and meeting the
// ranges noted on the fields is up to the caller.
ColliderShape ColliderShape::Box(glm::vec3 halfExtentsM) {
    ColliderShape shape;
    shape.kind = ShapeKind::Box;
    shape.halfExtentsM = halfExtentsM;
    return shape;
}

ColliderShape ColliderShape::Sphere(float radiusM) {
    ColliderShape shape;
    shape.kind = ShapeKind::Sphere;
    shape.radiusM = radiusM;
    return shape;
}

ColliderShape ColliderShape::Capsule(float radiusM, float heightM) {
    ColliderShape shape;
    shape.kind = ShapeKind::Capsule;
    shape.radiusM = radiusM;
    shape.heightM = heightM;
    return shape;
}

ColliderShape ColliderShape::Mesh(std::vector<glm::vec3> verticesM, std::vector<uint32_t> indices) {
    ColliderShape shape;
    shape.kind = ShapeKind::Mesh;
    // Both vectors arrive by value, so a caller that passes them with std::move hands over its
    // buffers without copying.
    shape.verticesM = std::move(verticesM);
    shape.indices = std::move(indices);
    return shape;
}

}  // namespace ph
