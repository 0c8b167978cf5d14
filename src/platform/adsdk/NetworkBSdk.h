#pragma once
// Network B's SDK, as the game sees it: initialise with a game id, load a placement, show a
// placement, each answered through a listener. Every listener call comes on the main loop; a
// listener whose life has ended is not called. A message is valid during the call it is given to.
#include <memory>
#include <string>
#include <string_view>

namespace pawpath::netb {

enum class InitializationError { INTERNAL_ERROR, INVALID_ARGUMENT, AD_BLOCKER_DETECTED };
enum class LoadError { INITIALIZE_FAILED, INTERNAL_ERROR, INVALID_ARGUMENT, NO_FILL, TIMEOUT };
enum class ShowError { NOT_INITIALIZED, NOT_READY, VIDEO_PLAYER_ERROR, INVALID_ARGUMENT, NO_CONNECTION,
                       ALREADY_SHOWING, INTERNAL_ERROR };
enum class ShowCompletionState { SKIPPED, COMPLETED, UNKNOWN };

const char* Name(InitializationError error);
const char* Name(LoadError error);
const char* Name(ShowError error);
const char* Name(ShowCompletionState state);

// Every listener tells the SDK how long it lives: a weak token that expires (or turns false)
// when the listener is gone.
class Listener {
public:
    virtual ~Listener() = default;
    virtual std::weak_ptr<const bool> ListenerLife() const = 0;
};

class IInitializationListener : public virtual Listener {
public:
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(InitializationError error, std::string_view message) = 0;
};
class ILoadListener : public virtual Listener {
public:
    virtual void OnAdLoaded(const std::string& placementId) = 0;
    virtual void OnAdFailedToLoad(const std::string& placementId, LoadError error, std::string_view message) = 0;
};
class IShowListener : public virtual Listener {
public:
    virtual void OnShowFailure(const std::string& placementId, ShowError error, std::string_view message) = 0;
    virtual void OnShowStart(const std::string& placementId) = 0;
    virtual void OnShowClick(const std::string& placementId) = 0;
    virtual void OnShowComplete(const std::string& placementId, ShowCompletionState state) = 0;
};

class Sdk {
public:
    virtual ~Sdk() = default;
    virtual void Initialize(const std::string& gameId, bool testMode, IInitializationListener* listener) = 0;
    virtual void Load(const std::string& placementId, ILoadListener* listener) = 0;
    virtual void Show(const std::string& placementId, IShowListener* listener) = 0;
};

}  // namespace pawpath::netb
