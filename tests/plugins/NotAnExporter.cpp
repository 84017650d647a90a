// A Qt plug-in that loads fine but offers no ExportInterface: the editor
// must say so and carry on.
#include <QObject>
#include <QtPlugin>

class NotAnExporter : public QObject
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.pixaro.Pixaro.SomethingElse/1.0")
};

#include "NotAnExporter.moc"
