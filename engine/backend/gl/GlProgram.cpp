/*
 * Turns a pair of shader sources into a linked GL program and feeds it uniforms. build() works on
 * new GL objects and swaps them in only after the link succeeds, so a failed build leaves the
 * program held before usable. The set() overloads write to whichever program is current in GL, so
 * use() has to come first. They all find their uniform through location(), which asks GL once per
 * name and build.
 */
#include "engine/backend/gl/GlProgram.h"

#include "engine/backend/gl/GlApi.h"

#include <glm/gtc/type_ptr.hpp>

namespace engine::gl {

namespace {
// The length GL reports counts the closing zero. The buffer has at least one byte, and returning
// through c_str() cuts the text at the first zero, so no padding reaches the message.
std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    std::string log(size_t(std::max(length, 1)), '\0');
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, log.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, log.data());
    }
    return log.c_str();
}

GLuint compile(GLenum stage, const std::string& source, std::string* error) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        if (error) *error = infoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
}  // namespace

GlProgram::~GlProgram() {
    if (program) glDeleteProgram(program);
}

bool GlProgram::build(ShaderDialect dialect, const ShaderSource& source, std::string_view name,
                      std::string* error) {
    std::string why;
    GLuint vs = compile(GL_VERTEX_SHADER, Shaders::withVersion(dialect, source.vertex), &why);
    // Skipped when the vertex stage failed, so `why` still holds the log of the stage that broke.
    GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, Shaders::withVersion(dialect, source.fragment), &why) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (error) *error = "the " + std::string(name) + " shader does not compile: " + why;
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // An attached shader is only marked here; GL frees it together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        if (error) *error = "the " + std::string(name) + " shader does not link: " + infoLog(p, true);
        glDeleteProgram(p);
        return false;
    }
    if (program) glDeleteProgram(program);
    program = p;
    // Locations belong to one linked program, so those of the old one must not be used with the
    // new.
    locations.clear();
    return true;
}

void GlProgram::use() const {
    glUseProgram(program);
}

int GlProgram::location(const char* name) {
    auto it = locations.find(std::string_view(name));
    if (it != locations.end()) return it->second;
    int loc = glGetUniformLocation(program, name);
    // A name the program lacks gives -1, which is remembered too; glUniform calls ignore -1.
    locations.emplace(name, loc);
    return loc;
}

void GlProgram::set(const char* name, int value) {
    glUniform1i(location(name), value);
}
void GlProgram::set(const char* name, float value) {
    glUniform1f(location(name), value);
}
void GlProgram::set(const char* name, const Vec2& value) {
    glUniform2fv(location(name), 1, glm::value_ptr(value));
}
void GlProgram::set(const char* name, const Vec3& value) {
    glUniform3fv(location(name), 1, glm::value_ptr(value));
}
void GlProgram::set(const char* name, const Vec4& value) {
    glUniform4fv(location(name), 1, glm::value_ptr(value));
}
void GlProgram::set(const char* name, const Mat4& value) {
    // GL_FALSE because glm already stores matrices column by column, as GL reads them.
    glUniformMatrix4fv(location(name), 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace engine::gl
