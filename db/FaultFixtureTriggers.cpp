/*
 * Counts the living FaultFixtureTriggers objects in one atomic counter, so nested or concurrent
 * guards keep triggers on until the last one is destroyed.
 */
#include "db/FaultFixtureTriggers.h"

#include <atomic>

namespace krm::db {

namespace {

std::atomic<int> g_faultFixtureTriggers { 0 };

} // namespace

FaultFixtureTriggers::FaultFixtureTriggers()
{
    ++g_faultFixtureTriggers;
}

FaultFixtureTriggers::~FaultFixtureTriggers()
{
    --g_faultFixtureTriggers;
}

bool FaultFixtureTriggers::areOn()
{
    return g_faultFixtureTriggers.load() > 0;
}

} // namespace krm::db
