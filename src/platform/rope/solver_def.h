#pragma once

namespace rope {

struct SolverDef {
  // Newton steps of the direct chain solve per substep, each one tridiagonal solve per rope:
  // they stop after a step that began with every element within chainTolerance of its
  // (compliant) length.
  int maxChainIterations = 4;
  float chainTolerance = 2e-3f;  // relative: 0.2 % of an element's rest length
  // Contacts reach the contact event up to this far apart (surface to surface).
  float contactReportDistance = 0.05f;
  // Share of rope particle speed lost per second: the air drag that lets a torn, swinging half
  // come to rest in a few seconds (1 per second costs 1.6 % of speed a frame at 60 Hz).
  float particleDamping = 1.0f;
};

}  // namespace rope
