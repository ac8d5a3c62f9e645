/*
 * Ties a data-source component to its page: it is created as the page's child and looks that page
 * up whenever it needs values.
 */
#include "pages/DataSourceComponent.h"

#include "base/DtcError.h"

namespace pv::pages {

PageContainer& DataSourceComponent::container() const {
    PageContainer* page = ContainerOf(this);
    if (!page)
        throw DtcError(ErrNoSuchProperty, "Object doesn't support this property or method: the component " +
                                              objectName().toStdString() + " is placed in no page",
                       "DataSourceComponent");
    return *page;
}

void DataSourceComponent::setEnabledFlag(bool enabled) {
    for (QWidget* child : findChildren<QWidget*>()) {
        child->setVisible(enabled);
        child->setEnabled(enabled);
    }
}

DataSourceComponent* CreateComponentIn(const std::string& classId, QWidget* page) {
    std::shared_ptr<DataSourceComponent> made = ComponentFactory::CreateAs<DataSourceComponent>(classId);
    // The local shared pointer ends with this function, so the page must be the parent by then;
    // the caller gets a plain pointer it must not delete.
    made->setParent(page);
    return made.get();
}

} // namespace pv::pages
