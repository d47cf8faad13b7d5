#pragma once

#include "Vexlo/Containers/IVector.h"
#include "Vexlo/Core/CharString.h"
#include "Vexlo/Core/DynamicVector.h"
#include "Vexlo/CoreUtilities/Collection.h"

namespace Vexlo::Containers {

// A named folder of items with sub-folders, such as the folders of presets.
template <class T>
class IFolder
{
public:
    virtual const char* GetName() const = 0;
    virtual IVector<T>& GetItems() = 0;
    virtual IVector<IFolder<T>>& GetSubFolders() = 0;
    virtual ~IFolder() = default;
};

// Items are stored as S and seen as T. Sub-folders and items are held by
// value, so copying a folder copies its whole tree.
template <class T, class S = T>
class Folder : public virtual IFolder<T>
{
public:
    using SubFolders = CoreUtilities::TDynamicCollection<
        Folder, IFolder<T>, IVector<IFolder<T>>,
        Core::TDynamicVector<Folder, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>>;
    using Items = CoreUtilities::TDynamicCollection<
        S, T, IVector<T>,
        Core::TDynamicVector<S, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>>;

    explicit Folder(const char* name = nullptr) : name_(name) {}
    Folder(const Folder&) = default;
    // The source may lie inside this folder's own tree (a sub-folder lifted
    // to its parent's place), which the assignment overwrites: it is copied
    // whole before anything of this folder changes.
    Folder& operator=(const Folder& other)
    {
        if (this == &other)
            return *this;
        const Folder copy(other);
        name_ = copy.name_;
        items_ = copy.items_;
        subFolders_ = copy.subFolders_;
        return *this;
    }

    const char* GetName() const override { return name_.GetString(); }
    IVector<T>& GetItems() override { return items_; }
    IVector<IFolder<T>>& GetSubFolders() override { return subFolders_; }

    // The collections themselves, for owners that build the tree.
    SubFolders& GetSubFoldersCollection() { return subFolders_; }
    const SubFolders& GetSubFoldersCollection() const { return subFolders_; }
    Items& GetItemsCollection() { return items_; }
    const Items& GetItemsCollection() const { return items_; }

private:
    Core::CCharString name_;
    SubFolders subFolders_;
    Items items_;
};

} // namespace Vexlo::Containers
