#pragma once
// The CPU time this thread has used, in milliseconds: what a tick costs, whatever else the
// machine is doing. Only measurements read it; nothing that changes the game does.
namespace host {

double CpuMilliseconds();

}  // namespace host
