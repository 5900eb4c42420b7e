// Shader programs: named programs built from source, realised by the backend.
#pragma once

#include <string>

#include "engine/base/ref.h"

namespace engine {

// The SDL backend has no programmable pipeline; it recognises the programs it
// can realise by their kind. The grey program draws the NTSC luma
// (0.299 R + 0.587 G + 0.114 B) of each texel.
class GLProgram : public Ref {
  public:
    enum class Kind { Default, Grey };
    // Builds from vertex and fragment source; the kind is what the backend draws.
    static Ptr<GLProgram> createWithByteArrays(const std::string& vertexSource,
                                               const std::string& fragmentSource, Kind kind);
    static Ptr<GLProgram> createGrey();
    Kind getKind() const { return kind; }
    const std::string& getVertexSource() const { return vertex; }
    const std::string& getFragmentSource() const { return fragment; }
    bool link() { return linked = true; }
    bool isLinked() const { return linked; }

  private:
    GLProgram() = default;
    Kind kind = Kind::Default;
    std::string vertex, fragment;
    bool linked = false;
};

}  // namespace engine
