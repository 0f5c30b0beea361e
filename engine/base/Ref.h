#pragma once

namespace engine {

// Reference-counted base of every engine object. A new object starts with one
// reference owned by its creator; create() functions hand that reference to the
// auto-release pool, which drops it after the current frame.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Drops one reference; the object deletes itself when the count reaches 0.
    void release();
    // Queues one release for the end of the frame; returns this.
    Ref* autorelease();
    unsigned getReferenceCount() const { return _referenceCount; }

    // Number of Ref objects alive in the process; used by leak tests.
    static long liveCount();

protected:
    Ref();

private:
    unsigned _referenceCount = 1;
};

// Retains `value` (when not null), releases `slot`'s old value and stores the new
// one; does nothing when both are the same object. The setter pattern of retained
// properties.
template <typename T>
void assignRetained(T*& slot, T* value) {
    if (slot == value) return;
    if (value) value->retain();
    if (slot) slot->release();
    slot = value;
}

// The end of every create(): hands the new `object` to the auto-release pool and
// returns it when `initialised`, else frees it and returns null. Written as
//     auto* layer = new Layer();
//     return finishCreate(layer, layer->init());
// or, for an object with nothing to initialise, finishCreate(new Touch(id)).
template <typename T>
T* finishCreate(T* object, bool initialised = true) {
    if (!initialised) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

template <typename T>
void releaseAndNull(T*& slot) {
    if (slot) {
        slot->release();
        slot = nullptr;
    }
}

}  // namespace engine
