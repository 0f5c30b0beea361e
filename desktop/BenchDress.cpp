/*
 * Sets up the dress scene without playing the make-up scene first. A made-up princess is drawn
 * into a texture, which goes to UserManager together with model id 1 before the scene is created,
 * so both are in place while it is built.
 */
#include "BenchDress.h"

#include "Scene/Dress.h"
#include "Utils/UserManager.h"
#include "Utils/ZRVisibleRect.h"
#include "engine/app/Director.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/Bone.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Scene.h"

namespace {

// The make-up photo as the make-up scene takes it: its armature for princess 1 with her
// own eyes, nose, lips, lashes and brows, without the model and hair bones.
engine::RenderTexture* makeupPhoto() {
    const engine::Size size = engine::Director::getInstance()->getWinSize();
    engine::RenderTexture* photo =
        engine::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    const char* file = "animation/KAVO1041_MAKE.ExportJson";
    // Null comes back only when the texture could not be made; without the armature the photo is
    // returned with nothing drawn in it.
    if (!photo || !engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(file)) return photo;
    if (engine::Armature* armature = engine::Armature::create("KAVO1041_MAKE")) {
        for (const char* name : {"nose", "lips", "eyes", "lens", "eyelash", "eyebrow"}) {
            if (engine::Bone* bone = armature->getBone(name))
                bone->addDisplay(std::string("make2/model/1/") + name + ".png", 0);
        }
        for (const char* name : {"model", "hair"}) {
            if (engine::Bone* bone = armature->getBone(name)) bone->changeDisplayWithIndex(-1, true);
        }
        armature->setPosition(ZRVisibleRect::getPosition(320.f, 480.f));
        // The armature is in no running scene, so its bones are placed by hand before the visit.
        armature->updateBoneTransforms();
        photo->begin();
        static_cast<engine::Node*>(armature)->visit();
        photo->end();
    }
    // The armature's data is dropped only after the drawing that uses it.
    engine::ArmatureDataManager::getInstance()->removeArmatureFileInfo(file);
    return photo;
}

}  // namespace

engine::Scene* dressBenchScene() {
    engine::RenderTexture* photo = makeupPhoto();
    if (!photo) return nullptr;
    UserManager::getInstance()->setModelid(1);
    UserManager::getInstance()->setMakeTexture(photo);
    return Dress::createScene();
}
