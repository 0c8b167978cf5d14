#pragma once
// The analytics service as the mediator uses it. The mediator decides whether an event is sent at
// all; an implementation only delivers what it is given.
#include <string>

namespace pawpath {

class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name, const std::string& parameter, int value) = 0;
};

}  // namespace pawpath
