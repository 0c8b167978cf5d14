"""Draws boards of finished tiles: used by the demo pages and the board mock-up."""
import os

from . import common as c
from . import tiles

_cache = {}


def picture(resource_name):
    if resource_name not in _cache:
        _cache[resource_name] = c.load_png(os.path.join(c.RESOURCES, resource_name + ".png"))
    return _cache[resource_name]


class Board:
    """A grid laid out like the game: pitch 90 % x 92 % of the tile, lower and righter tiles on top."""

    def __init__(self, rows, cols, scale, centre, colour="Blue"):
        self.rows, self.cols, self.k = rows, cols, scale
        self.colour = colour
        self.px, self.py = tiles.W * 0.9 * scale, tiles.H * 0.92 * scale
        cx, cy = centre
        self.x0 = cx - self.px * (cols - 1) / 2
        self.y0 = cy - self.py * (rows - 1) / 2

    def cell_centre(self, r, col):
        """Centre of the tile picture of cell (r, col); r and col may lie one outside the board."""
        return self.x0 + self.px * col, self.y0 + self.py * r

    def face_centre(self, r, col):
        x, y = self.cell_centre(r, col)
        return x, y + (tiles.FACE_CENTRE[1] - tiles.H / 2) * self.k

    def draw(self, ctx, cells, selected=(), border=(), alpha=None):
        """cells: rows of animal names or None for an empty cell."""
        order = sorted(((r + col, r, col) for r in range(self.rows) for col in range(self.cols)))
        for _, r, col in order:
            name = cells[r][col]
            if name is None:
                continue
            a = 1.0 if alpha is None else alpha.get((r, col), 1.0)
            self.tile(ctx, r, col, name, (r, col) in selected, (r, col) in border, a)

    def tile(self, ctx, r, col, animal, selected=False, border=False, alpha=1.0):
        x, y = self.cell_centre(r, col)
        w, h = tiles.W * self.k, tiles.H * self.k
        face = picture(f"Tiles/Tile_{self.colour}_{'02' if selected else '01'}")
        c.paint_surface(ctx, face, x - w / 2, y - h / 2, w, h, alpha)
        fx, fy = self.face_centre(r, col)
        c.paint_centred(ctx, picture("Animals/" + animal), fx, fy, 160 * self.k, alpha)
        if border or selected:
            c.paint_surface(ctx, picture("Tiles/Tile_Border"), x - w / 2, y - h / 2, w, h, alpha)

    def path(self, ctx, cells_on_path, cells, width=None):
        """Polyline through face centres in the Line sprite's colours (glow, outline, white core);
        the two end tiles are drawn again on top, so the line runs into them."""
        pts = [self.face_centre(r, col) for r, col in cells_on_path]
        width = width or 48 * self.k * 1.2
        for frac, colour, alpha in ((1.0, "#FFE066", 0.35), (0.8, "#FFB703", 0.8),
                                    (0.62, "#2B1E5C", 0.95), (0.46, "#FFFFFF", 1.0)):
            ctx.move_to(*pts[0])
            for p in pts[1:]:
                ctx.line_to(*p)
            ctx.set_line_width(width * frac)
            c.set_colour(ctx, c.rgb(colour), alpha)
            ctx.stroke()
        for r, col in (cells_on_path[0], cells_on_path[-1]):
            self.tile(ctx, r, col, cells[r][col], selected=True)
