// GlProgram: a linked GLSL program and the locations of its uniforms.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/backend/gl/Shaders.h"
#include "engine/math/Math.h"

namespace engine::gl {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; false with the compiler's log when it fails.
    bool build(ShaderDialect dialect, const ShaderSource& source, std::string_view name, std::string* error);
    void use() const;

    void set(const char* name, int value);
    void set(const char* name, float value);
    void set(const char* name, const Vec2& value);
    void set(const char* name, const Vec3& value);
    void set(const char* name, const Vec4& value);
    void set(const char* name, const Mat4& value);

private:
    int location(const char* name);

    unsigned program = 0;
    // Looked up by the name as given: a uniform set builds no string once its place is known.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> locations;
};

}  // namespace engine::gl
