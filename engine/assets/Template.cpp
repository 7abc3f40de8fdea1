/*
 * Turns a template reference into live object hierarchies. Both Clone overloads go through
 * Prototype(), which runs Build first if a deferred build is still pending, then copy the result
 * with the free Engine::Clone. Without a prototype they log an error and return null.
 */
#include "engine/assets/Template.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Clone.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"

namespace Engine
{
void Template::Build() const
{
    // Copied out first, because the reset may free the shared holder this pointer lives in.
    AssetDatabase* assets = *_buildFrom;
    // Tried once: a file that does not build has logged its errors and reads as unset from now on.
    _buildFrom.reset();
    Template built;
    if (assets && assets->LoadTemplate(_path, built)) _prototype = built._prototype;
}

SceneObject* Template::Clone(SceneObject* parent) const
{
    const SceneObject* prototype = Prototype();
    if (!prototype)
    {
        Log::Error(_path.empty() ? std::string("Template::Clone: no template is set")
                                 : "Template::Clone: the template '" + _path + "' is no longer loaded");
        return nullptr;
    }
    // Qualified because the member Clone hides the free function of the same name.
    return Engine::Clone(*prototype, parent);
}

SceneObject* Template::Clone(const Vector3& position, const Quaternion& rotation, SceneObject* parent) const
{
    const SceneObject* prototype = Prototype();
    if (!prototype)
    {
        Log::Error(_path.empty() ? std::string("Template::Clone: no template is set")
                                 : "Template::Clone: the template '" + _path + "' is no longer loaded");
        return nullptr;
    }
    return Engine::Clone(*prototype, position, rotation, parent);
}
} // namespace Engine
