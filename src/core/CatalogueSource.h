#pragma once

#include <functional>
#include <string>

// Where the controller's start-up check gets the cross-promotion document from. The request
// gateway implements it; results arrive on the main thread. A failure calls nothing back.
class CatalogueSource {
public:
    using Loaded = std::function<void(const std::string& body)>;

    virtual ~CatalogueSource() = default;
    // Asks for the catalogue document quietly (no loading indicator, no error dialog for a
    // plain failure) and returns at once.
    virtual void RequestCatalogue(Loaded onLoaded) = 0;
};

// Asks nobody: the game runs as though the request had failed.
class NoCatalogueSource : public CatalogueSource {
public:
    void RequestCatalogue(Loaded) override {}
};
