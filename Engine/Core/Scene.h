#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class SceneObject;
class Application;

// A loaded scene: owns its scene objects (in creation order).
class Scene {
public:
    Scene(Application& app, int buildIndex, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    int BuildIndex() const { return _buildIndex; }
    const std::string& Name() const { return _name; }
    Application& App() const { return *_app; }

    // Creates an object at the scene root, or under parent (keeping local placement).
    // Inside a builder the object comes to life when the builder is done;
    // otherwise at once.
    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);

    const std::vector<std::unique_ptr<SceneObject>>& Objects() const { return _objects; }
    std::vector<SceneObject*> RootObjects() const;
    SceneObject* FindObject(const std::string& name) const;  // first by creation order

private:
    friend class Application;
    std::unique_ptr<SceneObject> Take(SceneObject* o);
    void Put(std::unique_ptr<SceneObject> o);

    Application* _app;
    int _buildIndex;
    std::string _name;
    std::vector<std::unique_ptr<SceneObject>> _objects;
};

using SceneBuilder = std::function<void(Scene&)>;

}  // namespace Engine
