/*
 * Passes the engine and hooks to Host and the engine's mixer to the silent device.
 */
#include "host/headless/headless_host.h"

namespace host {

HeadlessHost::HeadlessHost(engine::Engine& engine, double fixedStep, HostHooks hooks)
    : Host(engine, std::move(hooks)), step_(fixedStep), silentDevice_(engine.Mixer()) {}

}  // namespace host
