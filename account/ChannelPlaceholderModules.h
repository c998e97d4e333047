#pragma once
// Bridges of the channels whose SDKs are not integrated: scene components
// without behaviour, so that those channels' scenes load.

#include "platform/core/Component.h"

namespace Quon::Kesh {

class HuaWeiModule : public engine::Component {};
class SAMSUNGModule : public engine::Component {};
class YingYongBaoModule : public engine::Component {};
class YouXiHeModule : public engine::Component {};

}  // namespace Quon::Kesh
