# Ticker.gd -- the synthetic per-frame script: accumulates a timer and flips a flag each second.
extends Spatial

var timer = 0.0
var flag = false

func _process(delta):
	timer += delta
	if timer >= 1.0:
		timer -= 1.0
		flag = not flag
