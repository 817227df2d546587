// How a surface is drawn: a shader kind and named properties (colours such as "_Color", textures
// such as "_MainTex" and "_ShadowTex", floats and vectors such as "_MainTex_ST", the texture's
// scale and offset). Renderers share materials by pointer, so a change to a shared material shows
// on every renderer that uses it; copying one gives an independent material.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"

namespace engine {

class Material {
 public:
  // lit: diffuse light and ambient; unlit: the colour as it is; transparent: lit and blended;
  // additive: unlit and added to what is behind (glows, sparks).
  enum class Shader { lit, unlit, transparent, additive };

  explicit Material(std::string name = "Material", Shader shader = Shader::lit,
                    const glm::vec4& color = glm::vec4(1));
  Material(const Material&) = default;
  Material& operator=(const Material&) = default;

  // This material's place in the order materials were made. Draws are sorted by it, so that the
  // picture does not hang on where in memory a material happens to live. A copy is a new material
  // with an id of its own; assigning one material to another keeps the target's.
  uint64_t id() const { return id_.value; }

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  Shader shader() const { return shader_; }
  void setShader(Shader shader) { shader_ = shader; }
  // Drawn in the blended pass: a transparent or additive shader, or a main colour whose alpha is
  // below 1.
  bool blended() const;
  bool lit() const { return shader_ == Shader::lit || shader_ == Shader::transparent; }

  // "_Color", white unless set.
  glm::vec4 color() const { return getColor("_Color"); }
  void setColor(const glm::vec4& color) { setColor("_Color", color); }
  // "_MainTex", none unless set.
  std::shared_ptr<const Texture> mainTexture() const { return getTexture("_MainTex"); }
  void setMainTexture(std::shared_ptr<const Texture> t) { setTexture("_MainTex", std::move(t)); }

  bool hasColor(std::string_view name) const { return colors_.contains(name); }
  // Properties never set read as transparent black, no texture, 0 and a zero vector.
  glm::vec4 getColor(std::string_view name) const;
  void setColor(std::string_view name, const glm::vec4& color);
  bool hasTexture(std::string_view name) const { return textures_.contains(name); }
  std::shared_ptr<const Texture> getTexture(std::string_view name) const;
  void setTexture(std::string_view name, std::shared_ptr<const Texture> texture);
  float getFloat(std::string_view name) const;
  void setFloat(std::string_view name, float value);
  bool hasVector(std::string_view name) const { return vectors_.contains(name); }
  glm::vec4 getVector(std::string_view name) const;
  void setVector(std::string_view name, const glm::vec4& value);

 private:
  struct Serial {
    Serial();
    Serial(const Serial&) : Serial() {}
    Serial& operator=(const Serial&) { return *this; }
    uint64_t value;
  };

  Serial id_;
  std::string name_;
  Shader shader_;
  std::map<std::string, glm::vec4, std::less<>> colors_;
  std::map<std::string, std::shared_ptr<const Texture>, std::less<>> textures_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, glm::vec4, std::less<>> vectors_;
};

}  // namespace engine
