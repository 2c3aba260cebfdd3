// What the application told the module at its start. All of it may be read on any thread.
#pragma once

#include <cstdint>

#include "common/paths/path_id.h"
#include "qov/qov.h"

namespace qov {

// The block of the latest QovInit; all zero before the first.
QovInitBlock InitBlock();

// Keeps the block, reads the profile and sets the role.
void StoreInitBlock(const QovInitBlock& block);

// The part of the block that every notification needs.
struct AppListener {
    QovCallback callback = nullptr;
    uint32_t context = 0;
    uint32_t mask = 0;
};

AppListener CurrentListener();

// The Guest's until QovSetRole, which also hands it to the folder table.
KJRole Role();
void QovSetRole(KJRole role);

// The seconds by which two file times may differ and still count as equal.
uint32_t TimeStampBias();

// Whether QovInit has run in this process.
bool IsInitialized();
void MarkInitialized();

}  // namespace qov
