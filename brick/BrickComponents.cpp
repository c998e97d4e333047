/*
 * Ties the game's component classes and its scene to the string names by which the engine finds
 * them.
 */
#include "brick/BrickComponents.h"

#include "brick/AnimCallBack.h"
#include "brick/Ball.h"
#include "brick/Brick.h"
#include "brick/BuyProp.h"
#include "brick/Game.h"
#include "brick/Guide.h"
#include "brick/Hall.h"
#include "brick/InvokeDestroyGo.h"
#include "brick/InvokeDestroyNode.h"
#include "brick/Loading.h"
#include "brick/Menu.h"
#include "brick/Playing.h"
#include "brick/Prop.h"
#include "brick/PropUse.h"
#include "brick/Racket.h"
#include "brick/SoundsHandle.h"
#include "brick/VibrateHandle.h"
#include "platform/assets/Resources.h"
#include "platform/core/ComponentRegistry.h"

namespace Quon::DZK {

// The names are written out and not derived from the classes, so renaming a class leaves its
// registered name unchanged, while changing a string here breaks whatever looks the component up
// by it. A new component needs its own line to be found by name.
void RegisterBrickComponents() {
    using engine::ComponentRegistry::Register;
    Register<Game>("Quon.DZK.Game");
    Register<Loading>("Quon.DZK.Loading");
    Register<Hall>("Quon.DZK.Hall");
    Register<Playing>("Quon.DZK.Playing");
    Register<Ball>("Quon.DZK.Ball");
    Register<Brick>("Quon.DZK.Brick");
    Register<Racket>("Quon.DZK.Racket");
    Register<Prop>("Quon.DZK.Prop");
    Register<BuyProp>("Quon.DZK.BuyProp");
    Register<Menu>("Quon.DZK.Menu");
    Register<AnimCallBack>("Quon.DZK.AnimCallBack");
    Register<InvokeDestroyGo>("Quon.DZK.InvokeDestroyGo");
    Register<InvokeDestroyNode>("Quon.DZK.InvokeDestroyNode");
    Register<Guide>("Quon.DZK.Guide");
    Register<PropUse>("Quon.DZK.PropUse");
    Register<SoundsHandle>("Quon.DZK.SoundsHandle");
    Register<VibrateHandle>("Quon.DZK.VibrateHandle");
}

// The first string is the scene's name, the second the path of the resource it is built from.
void RegisterBrickScene(engine::World& world) { engine::RegisterSceneResource(world, "DZK_Game", "Scenes/DZK_Game"); }

}  // namespace Quon::DZK
