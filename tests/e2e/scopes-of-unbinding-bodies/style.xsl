<?xml version="1.0"?>
<!-- Templates and for-each bodies that bind nothing themselves, with
     variables bound in their xsl:if, xsl:choose and for-each content: each
     binding lives only in the content that made it, shadows a global there,
     is made anew in every iteration and at every level of a recursion, and
     leaves the name free to be bound again after it. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="text"/>
  <xsl:variable name="x" select="'global'"/>
  <xsl:template match="/">
    <xsl:apply-templates select="doc/n"/>
    <xsl:for-each select="doc/item">
      <xsl:if test="true()">
        <xsl:variable name="x" select="concat('if ', .)"/>
        <xsl:value-of select="concat($x, ';')"/>
      </xsl:if>
      <xsl:choose>
        <xsl:when test=". = 'b'">
          <xsl:variable name="x" select="'when'"/>
          <xsl:value-of select="concat($x, ';')"/>
        </xsl:when>
        <xsl:otherwise>
          <xsl:variable name="x" select="'otherwise'"/>
          <xsl:value-of select="concat($x, ';')"/>
        </xsl:otherwise>
      </xsl:choose>
      <xsl:for-each select="..">
        <xsl:variable name="x" select="'inner for-each'"/>
        <xsl:value-of select="concat($x, ';')"/>
      </xsl:for-each>
      <xsl:value-of select="concat($x, '&#10;')"/>
    </xsl:for-each>
    <xsl:if test="true()"><xsl:variable name="x" select="'first'"/><xsl:value-of select="concat($x, ' ')"/></xsl:if>
    <xsl:if test="true()"><xsl:variable name="x" select="'second'"/><xsl:value-of select="concat($x, ' ')"/></xsl:if>
    <xsl:variable name="x" select="'template'"/>
    <xsl:value-of select="concat($x, '&#10;')"/>
    <xsl:call-template name="countdown"><xsl:with-param name="k" select="3"/></xsl:call-template>
  </xsl:template>
  <!-- Recursion through a template that binds nothing but inside xsl:if. -->
  <xsl:template match="n">
    <xsl:if test="true()">
      <xsl:variable name="x" select="concat($x, '/', @v)"/>
      <xsl:value-of select="concat('enter ', $x, '&#10;')"/>
      <xsl:apply-templates select="n"/>
      <xsl:value-of select="concat('leave ', $x, '&#10;')"/>
    </xsl:if>
    <xsl:value-of select="concat('after ', $x, '&#10;')"/>
  </xsl:template>
  <xsl:template name="countdown">
    <xsl:param name="k"/>
    <xsl:if test="$k &gt; 0">
      <xsl:variable name="x" select="$k"/>
      <xsl:call-template name="countdown"><xsl:with-param name="k" select="$k - 1"/></xsl:call-template>
      <xsl:value-of select="concat($x, ' ')"/>
    </xsl:if>
    <xsl:call-template name="plain"/>
  </xsl:template>
  <xsl:template name="plain"><xsl:value-of select="concat($x, '&#10;')"/></xsl:template>
</xsl:stylesheet>
