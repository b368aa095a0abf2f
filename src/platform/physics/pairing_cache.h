#pragma once

#include <cstdint>

namespace physics {

// The one record of what the world's pairs were found for, so everything that keeps state by
// pair, by sphere or by point (the broad phase's pairs, the contact batches' mass shares, the
// friction anchors of the world and of a coupling) asks one place whether it still fits.
//
// The invariant: the pairs in force (Current()) were found for the spheres and boxes as they were
// numbered then (their orders) and for the coupling's points as they were laid out then. They may
// be kept, and repaired one body at a time, while no body has been removed or resized and no box
// added since (nothing Stale) and the points keep that layout. A removal gives the last body the
// removed one's index, so anything indexed by sphere or box index (an anchor) may cross into a new
// pairing only while the order it was indexed in is unchanged; a change of point layout does the
// same for anything indexed by point. Every new pairing, whole or repaired, has a new generation,
// by which a consumer knows to carry its anchors over.
class PairingCache {
 public:
  // What one pairing was made for.
  struct Stamp {
    std::uint64_t generation = 0;  // 0: none yet
    std::uint64_t sphereOrder = 0;
    std::uint64_t boxOrder = 0;
    std::uint64_t pointLayout = 0;
  };

  // What happened to the bodies since the pairs were found.
  void SphereRemoved() {
    ++sphereOrder_;
    stale_ = true;
  }
  void BoxRemoved() {
    ++boxOrder_;
    stale_ = true;
  }
  void ShapesChanged() { stale_ = true; }      // a box added, a sphere resized
  void MassChanged() { sharesStale_ = true; }  // pairs still fit, their mass shares do not

  // Whether the pairs in force may be kept (or repaired) for points in this layout.
  bool MayKeep(std::uint64_t pointLayout) const { return !stale_ && pointLayout == current_.pointLayout; }
  // A whole new pairing, for points in this layout. Returns the stamp of the one it replaces,
  // to compare with before carrying its anchors (SameSpheres, SameBoxes).
  Stamp BeginFindAll(std::uint64_t pointLayout) {
    const Stamp replaced = current_;
    current_ = {current_.generation + 1, sphereOrder_, boxOrder_, pointLayout};
    stale_ = false;
    sharesStale_ = false;
    return replaced;
  }
  // A few bodies' pairs found again: the orders and the layout stay.
  void Repaired() { ++current_.generation; }
  // Whether mass shares must be taken again; they count as taken from here on.
  bool TakeStaleShares() {
    const bool stale = sharesStale_;
    sharesStale_ = false;
    return stale;
  }

  const Stamp& Current() const { return current_; }
  // Whether what was indexed by sphere (and box) index at `then` still names the same bodies.
  bool SameSpheres(const Stamp& then) const { return then.sphereOrder == sphereOrder_; }
  bool SameBoxes(const Stamp& then) const { return SameSpheres(then) && then.boxOrder == boxOrder_; }

 private:
  Stamp current_;
  std::uint64_t sphereOrder_ = 0;  // counts removals
  std::uint64_t boxOrder_ = 0;
  bool stale_ = true;  // nothing paired yet
  bool sharesStale_ = false;
};

}  // namespace physics
