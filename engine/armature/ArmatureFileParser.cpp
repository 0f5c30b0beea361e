/*
 * Turns the text of an export document into ArmatureData records, refusing the whole document at
 * its first fault. Control runs down the JSON tree, from document to armature, then to bones with
 * their displays and to movements with their tracks and frames. Each level returns false on a
 * fault and its caller returns at once, so the one message recorded in the reader reaches the
 * caller of parse. Bones must be read before movements, because tracks look their bones up in the
 * armature being filled.
 */
#include "engine/armature/ArmatureFileParser.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

namespace engine {

namespace {

using json = nlohmann::json;

// Largest magnitude accepted for a coordinate, skew or scale: far beyond any picture, small
// enough that sums and products of a few of them stay finite in float.
constexpr double kMaxMagnitude = 1e7;

// Walks one document, keeps the first fault with the place it was found.
class Reader {
public:
    // Empty until the first fault; parse copies it out only when document returns false.
    std::string error;

    // Always returns false, so a check can end in a single return of its result. A later call
    // keeps the earlier message.
    bool fail(const std::string& where, const std::string& what) {
        if (error.empty()) error = where + ": " + what;
        return false;
    }

    // Must come before the member lookups: find on a value that is not an object yields end, so a
    // stray number would pass for an object with its members absent.
    bool object(const json& value, const std::string& where) {
        return value.is_object() || fail(where, "not an object");
    }

    // Array member `key`; `out` stays null when the key is absent and not required.
    bool array(const json& obj, const char* key, const std::string& where, bool required, const json*& out) {
        out = nullptr;
        auto it = obj.find(key);
        // Absent and optional counts as success, so callers must test the pointer as well as the
        // result.
        if (it == obj.end()) return !required || fail(where, std::string("missing \"") + key + "\"");
        if (!it->is_array()) return fail(where + "." + key, "not an array");
        // Points into the document, so it is valid only while parse keeps that document alive.
        out = &*it;
        return true;
    }

    // An absent optional member leaves out as it was, so the caller's default stands; a present
    // member of another type is a fault even when optional.
    bool string(const json& obj, const char* key, const std::string& where, bool required, std::string& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return !required || fail(where, std::string("missing \"") + key + "\"");
        if (!it->is_string()) return fail(where + "." + key, "not a string");
        out = it->get<std::string>();
        return true;
    }

    // Takes JSON true and false only; 0, 1 or a quoted word is a fault.
    bool boolean(const json& obj, const char* key, const std::string& where, bool& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        if (!it->is_boolean()) return fail(where + "." + key, "not true or false");
        out = it->get<bool>();
        return true;
    }

    bool number(const json& obj, const char* key, const std::string& where, float& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        if (!it->is_number()) return fail(where + "." + key, "not a number");
        double value = it->get<double>();
        // Checked as a double, before the narrowing: 1e300 is finite here but does not fit a
        // float. Both 1e7 and -1e7 still pass.
        if (!std::isfinite(value) || std::fabs(value) > kMaxMagnitude) {
            return fail(where + "." + key, "not a finite number of reasonable size");
        }
        out = static_cast<float>(value);
        return true;
    }

    // Whole numbers written as 60.0 are accepted: generators compute them as floats.
    bool integer(const json& obj, const char* key, const std::string& where, bool required, int lo, int hi,
                 int& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return !required || fail(where, std::string("missing \"") + key + "\"");
        if (!it->is_number()) return fail(where + "." + key, "not a number");
        double value = it->get<double>();
        // 60.0 equals its floor and passes, 60.5 does not.
        if (!std::isfinite(value) || value != std::floor(value))
            return fail(where + "." + key, "not a whole number");
        // Compared before the cast, because converting a double that int cannot hold, such as
        // 1e12, is undefined. Both ends are included.
        if (value < lo || value > hi) {
            return fail(where + "." + key, "outside " + std::to_string(lo) + " to " + std::to_string(hi));
        }
        out = static_cast<int>(value);
        return true;
    }

    // Reads the six fields shared by rest poses, skins and key offsets. Members left out keep the
    // defaults of BaseData, and the chain stops at the first bad one. Draw order and alpha are not
    // read here; bone and frame read them with their own ranges.
    bool transform(const json& obj, const std::string& where, BaseData& out) {
        return number(obj, "x", where, out.x) && number(obj, "y", where, out.y) &&
               number(obj, "skX", where, out.skewX) && number(obj, "skY", where, out.skewY) &&
               number(obj, "scX", where, out.scaleX) && number(obj, "scY", where, out.scaleY);
    }

    bool display(const json& value, const std::string& where, DisplayData& out) {
        if (!object(value, where)) return false;
        if (!string(value, "picture", where, true, out.displayName)) return false;
        if (out.displayName.empty()) return fail(where + ".picture", "empty");
        return transform(value, where, out.skinData);
    }

    // The set holds the bones accepted so far in this armature. Requiring a parent to be among
    // them rules out cycles and leaves the list ordered parent before child. With arm listed
    // before hand, hand may name arm as its parent; the other way round is a fault.
    bool bone(const json& value, const std::string& where, const std::set<std::string>& earlier,
              BoneData& out) {
        if (!object(value, where)) return false;
        if (!string(value, "name", where, true, out.name)) return false;
        if (out.name.empty()) return fail(where + ".name", "empty");
        if (earlier.count(out.name)) return fail(where + ".name", "bone \"" + out.name + "\" given twice");
        if (!string(value, "parent", where, false, out.parentName)) return false;
        // An empty parent string is treated like an absent one: the bone is a root.
        if (!out.parentName.empty() && !earlier.count(out.parentName)) {
            return fail(where + ".parent",
                        "unknown bone \"" + out.parentName + "\" (a parent must come first)");
        }
        if (!integer(value, "z", where, false, -1000000, 1000000, out.rest.zOrder)) return false;
        if (!transform(value, where, out.rest)) return false;
        const json* displays = nullptr;
        if (!array(value, "displays", where, false, displays)) return false;
        if (!displays) return true;
        if (displays->size() > ArmatureFileParser::kMaxDisplays)
            return fail(where + ".displays", "too many displays");
        for (size_t i = 0; i < displays->size(); ++i) {
            DisplayData display;
            // The explicit this is needed here and in the loops below, since the local record
            // hides the method of the same name.
            if (!this->display((*displays)[i], where + ".displays[" + std::to_string(i) + "]", display))
                return false;
            out.displays.push_back(std::move(display));
        }
        return true;
    }

    // The duration bounds the key index, both ends included: a movement of 30 frames takes keys 0
    // to 30.
    bool frame(const json& value, const std::string& where, int duration, FrameData& out) {
        if (!object(value, where)) return false;
        if (!integer(value, "frame", where, true, 0, duration, out.frameIndex)) return false;
        if (!transform(value, where, out.offset)) return false;
        if (!integer(value, "alpha", where, false, 0, 255, out.offset.a)) return false;
        // The range runs from -1, the index with which a bone shows nothing, to 63, the last index
        // of a full list of 64. It is not compared with the list of the bone concerned;
        // Bone::changeDisplayWithIndex checks that when the display is changed.
        if (value.contains("display") &&
            !integer(value, "display", where, false, -1,
                     static_cast<int>(ArmatureFileParser::kMaxDisplays) - 1, out.displayIndex)) {
            return false;
        }
        return boolean(value, "tween", where, out.tween);
    }

    bool track(const json& value, const std::string& where, const ArmatureData& armature, int duration,
               MovementBoneData& out) {
        if (!object(value, where)) return false;
        if (!string(value, "name", where, true, out.name)) return false;
        // Works because armature has stored its bones before it reads the first movement.
        if (!armature.getBoneData(out.name))
            return fail(where + ".name", "unknown bone \"" + out.name + "\"");
        const json* frames = nullptr;
        if (!array(value, "frames", where, true, frames)) return false;
        if (frames->empty()) return fail(where + ".frames", "empty");
        if (frames->size() > ArmatureFileParser::kMaxFrames)
            return fail(where + ".frames", "too many frames");
        // Keys are gathered apart first, since the file may give them in any order and repeat an
        // index.
        std::vector<FrameData> read;
        read.reserve(frames->size());
        for (size_t i = 0; i < frames->size(); ++i) {
            FrameData frame;
            if (!this->frame((*frames)[i], where + ".frames[" + std::to_string(i) + "]", duration, frame))
                return false;
            read.push_back(frame);
        }
        // MovementTween finds keys by binary search, so they must ascend. The sort has to be
        // stable: keys with equal indices keep their file order, on which the choice below
        // depends.
        std::stable_sort(read.begin(), read.end(),
                         [](const FrameData& l, const FrameData& r) { return l.frameIndex < r.frameIndex; });
        // Of frames sharing an index, the one written last wins.
        for (size_t i = 0; i < read.size(); ++i) {
            // Skips a key when the next one has the same index. Keys written as 10, 0, 10 sort to
            // 0, 10, 10, and the first 10 is dropped. The indices left are strictly ascending, so
            // the span that MovementTween::offsetAt divides by is never zero.
            if (i + 1 < read.size() && read[i + 1].frameIndex == read[i].frameIndex) continue;
            out.frames.push_back(read[i]);
        }
        return true;
    }

    bool movement(const json& value, const std::string& where, const ArmatureData& armature,
                  MovementData& out) {
        if (!object(value, where)) return false;
        if (!string(value, "name", where, true, out.name)) return false;
        if (out.name.empty()) return fail(where + ".name", "empty");
        // The movement being read is not in the armature yet, so a hit here is an earlier one with
        // the same name.
        if (armature.getMovementData(out.name))
            return fail(where + ".name", "movement \"" + out.name + "\" given twice");
        // Must be read before the tracks, whose key indices are checked against it. Zero is
        // allowed and leaves room for keys at index 0 only.
        if (!integer(value, "duration", where, true, 0, ArmatureFileParser::kMaxDuration, out.duration))
            return false;
        if (!boolean(value, "loop", where, out.loop)) return false;
        if (!integer(value, "blend", where, false, 0, ArmatureFileParser::kMaxDuration, out.durationTo))
            return false;
        const json* tracks = nullptr;
        if (!array(value, "bones", where, false, tracks)) return false;
        if (!tracks) return true;
        for (size_t i = 0; i < tracks->size(); ++i) {
            MovementBoneData track;
            std::string at = where + ".bones[" + std::to_string(i) + "]";
            if (!this->track((*tracks)[i], at, armature, out.duration, track)) return false;
            // Comes before the push, or the track would find itself.
            if (out.getMovementBoneData(track.name))
                return fail(at + ".name", "bone \"" + track.name + "\" given twice");
            out.bones.push_back(std::move(track));
        }
        return true;
    }

    bool armature(const json& value, const std::string& where, float frameRate, ArmatureData& out) {
        if (!object(value, where)) return false;
        // The rate belongs to the document; each armature carries its own copy.
        out.frameRate = frameRate;
        if (!string(value, "name", where, true, out.name)) return false;
        if (out.name.empty()) return fail(where + ".name", "empty");
        const json* bones = nullptr;
        if (!array(value, "bones", where, true, bones)) return false;
        if (bones->empty()) return fail(where + ".bones", "empty");
        if (bones->size() > ArmatureFileParser::kMaxBones) return fail(where + ".bones", "too many bones");
        std::set<std::string> names;
        for (size_t i = 0; i < bones->size(); ++i) {
            BoneData bone;
            if (!this->bone((*bones)[i], where + ".bones[" + std::to_string(i) + "]", names, bone))
                return false;
            // Inserted only after the bone has passed, so it cannot name itself as parent, and
            // before the move, which may leave the name empty.
            names.insert(bone.name);
            out.bones.push_back(std::move(bone));
        }
        const json* movements = nullptr;
        if (!array(value, "movements", where, false, movements)) return false;
        if (!movements) return true;
        for (size_t i = 0; i < movements->size(); ++i) {
            MovementData movement;
            // The armature is passed with its bones and the movements read so far, which the name
            // checks in movement and track need.
            if (!this->movement((*movements)[i], where + ".movements[" + std::to_string(i) + "]", out,
                                movement)) {
                return false;
            }
            out.movements.push_back(std::move(movement));
        }
        return true;
    }

    bool document(const json& doc, std::vector<ArmatureData>& out) {
        if (!object(doc, "document")) return false;
        // An absent version counts as 1, the one value accepted.
        int version = 1;
        if (!integer(doc, "version", "document", false, 1, 1, version)) return false;
        float frameRate = 60.f;
        if (!number(doc, "frameRate", "document", frameRate)) return false;
        // Zero and negative rates are refused here, since number lets them through.
        if (frameRate < 1.f || frameRate > 240.f) return fail("document.frameRate", "outside 1 to 240");
        const json* armatures = nullptr;
        if (!array(doc, "armatures", "document", true, armatures)) return false;
        if (armatures->empty()) return fail("document.armatures", "empty");
        std::set<std::string> names;
        for (size_t i = 0; i < armatures->size(); ++i) {
            ArmatureData armature;
            std::string where = "armatures[" + std::to_string(i) + "]";
            if (!this->armature((*armatures)[i], where, frameRate, armature)) return false;
            // The second member is false when the name was already in the set.
            if (!names.insert(armature.name).second) {
                return fail(where + ".name", "armature \"" + armature.name + "\" given twice");
            }
            out.push_back(std::move(armature));
        }
        return true;
    }
};

}  // namespace

bool ArmatureFileParser::parse(const std::string& text, std::vector<ArmatureData>& armatures,
                               std::string& error) {
    armatures.clear();
    error.clear();
    // Runs before the JSON parser builds its tree; a text of exactly 16 MiB passes.
    if (text.size() > kMaxFileBytes) {
        error = "larger than 16 MiB";
        return false;
    }
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        // This handler stands first because parse_error derives from json::exception, and the
        // general handler would otherwise take it without the byte position.
        error = "not valid JSON (at byte " + std::to_string(e.byte) + ")";
        return false;
    } catch (const json::exception&) {
        // Numbers too large for a double end up here.
        error = "not valid JSON (a number out of range)";
        return false;
    }
    Reader reader;
    std::vector<ArmatureData> read;
    // Records land in a local list, which may already hold some armatures when a later one fails;
    // the caller's list is filled only on success.
    if (!reader.document(doc, read)) {
        error = reader.error;
        return false;
    }
    armatures = std::move(read);
    return true;
}

}  // namespace engine
