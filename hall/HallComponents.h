#pragma once
// Registers the lobby's components that scenes and templates carry by name
// ("hallMgr", "hall_loopBigList", "hall_loopList", "hall_frameMenu",
// "hall_novice").

void RegisterHallComponents();
