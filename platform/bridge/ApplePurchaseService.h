#pragma once
// The engine's in-app purchase service for Apple's store. It works only on
// Apple platforms (DeviceInfo::IsApple, the test seam); elsewhere starting it
// fails with PurchasingUnavailable at the next frame, as the real service
// does where no Apple store exists. On an Apple platform it starts, sells
// any product it was started with (a receipt JSON with "Store",
// "TransactionID" and "Payload"), and tests can make the next purchase fail
// or be deferred. Listener calls run on the main thread at the next frame;
// they should hold Refs, not raw pointers, to scene objects.

#include <functional>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace engine::bridge {

struct PurchaseProduct {
    std::string id;
    std::string type = "Consumable";
};

struct PurchasedProduct {
    PurchaseProduct product;
    std::string receipt;  // JSON text
    std::string transactionId;
};

enum class InitializationFailure { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class PurchaseFailure {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown
};
enum class ProcessingResult { Complete, Pending };

struct PurchaseListener {
    std::function<void(InitializationFailure)> onInitializeFailed;
    std::function<ProcessingResult(const PurchasedProduct&)> processPurchase;
    std::function<void(const PurchaseProduct&, PurchaseFailure)> onPurchaseFailed;
    std::function<void()> onInitialized;
};

class ApplePurchaseService {
public:
    explicit ApplePurchaseService(World& world) : world_(&world) {}

    static ApplePurchaseService& Current();

    void Initialize(std::vector<PurchaseProduct> products, PurchaseListener listener);
    bool IsInitialized() const { return initialized_; }
    void InitiatePurchase(const std::string& productId);
    // A purchase processed as Pending, finished later by the app.
    void ConfirmPendingPurchase(const std::string& productId);
    // Apple's extension: purchases waiting for approval (ask to buy).
    void SetDeferredListener(std::function<void(const PurchaseProduct&)> listener);

    // Test seams for the Apple branches.
    void FailNextPurchase(PurchaseFailure reason);
    void DeferNextPurchase();

    const std::vector<std::string>& Completed() const { return completed_; }
    const std::vector<std::string>& Pending() const { return pending_; }

private:
    World* world_;
    const PurchaseProduct* FindProduct(const std::string& id) const;
    void Deliver(const PurchaseProduct& product);

    std::vector<PurchaseProduct> products_;
    PurchaseListener listener_;
    std::function<void(const PurchaseProduct&)> deferred_;
    bool initialized_ = false;
    bool failNext_ = false;
    PurchaseFailure failReason_ = PurchaseFailure::Unknown;
    bool deferNext_ = false;
    int transactions_ = 0;
    std::vector<std::string> completed_, pending_;
};

}  // namespace engine::bridge
