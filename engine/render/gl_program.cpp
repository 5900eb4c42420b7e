// Shader program objects; the backend realises them by kind.
#include "engine/render/gl_program.h"

namespace engine {

// Builds program objects that carry their shader text and a kind; no shader is compiled here. The
// grey factory goes through the general one and then links its program, while a program built
// directly from source stays unlinked until link() is called.
Ptr<GLProgram> GLProgram::createWithByteArrays(const std::string& vertexSource,
                                               const std::string& fragmentSource, Kind kind) {
    Ptr<GLProgram> p(new GLProgram());
    p->vertex = vertexSource;
    p->fragment = fragmentSource;
    p->kind = kind;
    return p;
}

Ptr<GLProgram> GLProgram::createGrey() {
    static const char* const kVertex =
        "attribute vec4 a_position; attribute vec2 a_texCoord; attribute vec4 a_color;\n"
        "varying vec2 v_texCoord; varying vec4 v_color;\n"
        "uniform mat4 u_mvp;\n"
        "void main() { gl_Position = u_mvp * a_position; v_texCoord = a_texCoord;"
        " v_color = a_color; }\n";
    // The tint is multiplied in before the luma is taken. The weights add up to 1, so white stays
    // white, and alpha passes through unchanged.
    static const char* const kFragment =
        "varying vec2 v_texCoord; varying vec4 v_color; uniform sampler2D u_texture;\n"
        "void main() { vec4 c = texture2D(u_texture, v_texCoord) * v_color;"
        " float l = dot(c.rgb, vec3(0.299, 0.587, 0.114)); gl_FragColor = vec4(l, l, l, c.a); }\n";
    Ptr<GLProgram> p = createWithByteArrays(kVertex, kFragment, Kind::Grey);
    p->link();
    return p;
}

}  // namespace engine
