#pragma once
// The hub of the developer test scenes ("LoginHall"): one button per login
// bridge's test scene. No product scene leads here.

#include "platform/core/Component.h"

namespace Quon::Kesh::LoginDemo {

class demo : public engine::Component {
public:
    void Start() override;
};

}  // namespace Quon::Kesh::LoginDemo
