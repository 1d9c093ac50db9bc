"""Where generated files go: ids beginning "arc/" live under resources/, the rest at their id; resources bound to
engine classes live under resources/builtin/, named after the resource."""
import os

from . import png


class Output:
    def __init__(self, root):
        self.root = root
        self.written = []

    def path(self, asset_id):
        rel = "resources/" + asset_id if asset_id.startswith("arc/") else asset_id
        return os.path.join(self.root, rel)

    def data(self, asset_id, blob):
        p = self.path(asset_id)
        os.makedirs(os.path.dirname(p), exist_ok=True)
        with open(p, "wb") as f:
            f.write(blob)
        self.written.append(asset_id)

    def image(self, asset_id, img):
        self.data(asset_id, png.encode(img))

    def builtin(self, name, blob, extension):
        p = os.path.join(self.root, "resources", "builtin", name + "." + extension)
        os.makedirs(os.path.dirname(p), exist_ok=True)
        with open(p, "wb") as f:
            f.write(blob)
        self.written.append("__ASSET__:" + name)
