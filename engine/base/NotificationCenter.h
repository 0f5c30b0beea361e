#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Ref;

// Named notifications ("event_come_to_background", "saveImageEnd", ...). Observers
// are a target (not retained; it removes itself before it dies) plus a callback.
// Observers may be added and removed while a notification is being posted: a removed
// observer is not called any more, an added one first hears the next post.
class NotificationCenter {
public:
    using Callback = std::function<void(Ref* object)>;

    static NotificationCenter* getInstance();

    // False (and nothing changes) when `target` already observes `name` or the
    // callback is empty.
    bool addObserver(void* target, Callback callback, const std::string& name);
    void removeObserver(void* target, const std::string& name);
    void removeAllObservers(void* target);
    // Every observer of every target.
    void removeAll();

    // Calls every observer of `name`, in the order they were added; returns how many
    // were called. `object` is handed on as it is (not retained).
    int postNotification(const std::string& name, Ref* object = nullptr);

    bool hasObserver(void* target, const std::string& name) const;

private:
    NotificationCenter() = default;

    struct Observer {
        void* target;
        std::string name;
        Callback callback;
        bool active;
    };
    std::vector<std::shared_ptr<Observer>> _observers;
};

}  // namespace engine
