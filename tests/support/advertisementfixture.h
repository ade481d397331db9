#ifndef ADVERTISEMENTFIXTURE_H
#define ADVERTISEMENTFIXTURE_H

#include "imagebytes.h"
#include "scriptedservice.h"
#include "testsupport.h"

// The scripted service with a fresh working directory, so that every test starts with an empty
// picture cache.
struct AdvertisementFixture
{
    explicit AdvertisementFixture(const QString& host) : service(host) {}

    TestSupport::WorkingDirectory workingDirectory;
    ScriptedService service;
};

#endif // ADVERTISEMENTFIXTURE_H
